// The application entry: what the program's main() calls, and what the test fixture calls on
// its own user-interface thread.
#pragma once

#include <string>

namespace plat {

// Sets the command line (argv[0] is the program), runs the application object's
// InitInstance, its message loop when InitInstance returns TRUE, and ExitInstance; returns
// the exit code. -1 when the program defines no application object.
int RunApplication(int argc, char** argv);
// The same with the arguments after the program name as one string.
int AppMain(const std::string& commandLine);

}  // namespace plat
