// Work a program hands to threads of their own while it starts (faulting memory in, loading
// fonts), which the process must see finished before it ends.
//
// A thread left running while the process runs its exit handlers works on objects those
// handlers are destroying: a second instance that ends at once, or a start that fails, would
// race its own start-up helpers. Every such thread is started here and joined by
// FinishStartupWork, which each way out of the program calls.
#pragma once

#include <functional>

namespace plat {

// Runs `work` on a thread of its own. Long work looks at StartupWorkStopping between its
// steps and ends early when it is set. After FinishStartupWork the work runs on the
// caller's thread instead, where it finds StartupWorkStopping set.
void StartStartupWork(std::function<void()> work);
// True once the program has begun to end: start-up work stops at its next step.
bool StartupWorkStopping();
// Asks every start-up thread to stop and waits until each has ended. Safe to call more than
// once.
void FinishStartupWork();

}  // namespace plat
