// Ctrl+C and kill (SIGINT, SIGTERM) as requests the program's own loop carries out.
//
// Nothing of the program runs in a signal handler: the two signals are blocked in every
// thread and read from a descriptor by a thread of their own, which hands each one to the
// program's callback. The callback may only post (PostMessage is safe from any thread); the
// program's main loop does the rest, as it does for the user's own Exit.
#pragma once

#include <functional>

namespace plat {

// Blocks SIGINT and SIGTERM in the calling thread, and so in every thread it starts later:
// call it first thing in main, before any other thread exists. Each signal that arrives is
// passed to `deliver` on the watching thread; while `deliver` answers false (nothing yet
// there to take the request) it is asked again every 100 ms. False when the signals cannot
// be watched (they then keep their default action). Once `deliver` has taken one, a second
// signal, or a program still running 10 s later, ends the process by the signal's default
// action: the user's Ctrl+C always ends it.
bool WatchTerminationSignals(std::function<bool(int signal)> deliver);
// Asks the watched program to end as a SIGTERM from outside would (a display that went away
// ends it so); false, with nothing sent, when no watch runs.
bool RequestTermination();
// Ends the watching thread (the signals stay blocked: the process is ending). Safe to call
// more than once, or without a watch.
void StopWatchingTerminationSignals();

}  // namespace plat
