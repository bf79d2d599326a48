// Runs a function on the program's UI thread: the controller window is subclassed once, and a
// private message posted to it runs the function there. Returns once the machine is idle again.
#pragma once

#include <functional>

#include "tests/support/ProgramHarness.h"

namespace testsupport {

void RunOnUi(ProgramHarness& h, const std::function<void()>& work);

}  // namespace testsupport
