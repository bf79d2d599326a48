// Runs a test body in a forked child, so that each run of the program starts from the
// pristine state of a newly started process (its globals, the application object, the
// handle tables). The child's failures are reported by the child's own test framework; the
// parent only checks that the child passed.
#pragma once

#include <functional>

namespace testsupport {

// Fails the current test when the body fails, crashes or does not end within timeoutSeconds
// of real time.
void RunInFreshProcess(const std::function<void()>& body, int timeoutSeconds = 120);

// The same, without waiting: for tests where two processes of the program meet. The child
// exits 0 when its body passed.
int StartFreshProcess(const std::function<void()>& body);
// Waits for a child of StartFreshProcess and fails the current test when it did not pass.
void ExpectFreshProcessPassed(int pid, const char* what, int timeoutSeconds = 120);

}  // namespace testsupport
