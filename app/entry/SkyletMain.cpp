// The program's entry on this machine: the simulated machine booted, the display chosen
// (x11 when $DISPLAY opens, else headless; SKYLET_DISPLAY overrides), then the framework runs
// the application object with the command line as the platform would pass it.
#include <cstdio>
#include <string>

#include "app/CSkylet2007.h"
#include "platform/display/Display.h"
#include "platform/machine/Machine.h"

int main(int argc, char** argv) {
  // The application object lives in the program's library; a real use of its address keeps
  // it linked (the framework finds it through AfxGetApp).
  static CWinApp* volatile application = &theApp;
  (void)application;
  std::string arguments;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) arguments += ' ';
    arguments += argv[i];
  }
  // A machine that cannot be used stops the program before anything starts, with the reason.
  std::string problem;
  auto notice = [](const std::string& text) { std::fprintf(stderr, "skylet: %s\n", text.c_str()); };
  if (!plat::PrepareMachine(&problem, notice)) {
    std::fprintf(stderr, "skylet: %s\n", problem.c_str());
    return 1;
  }
  plat::StartMachine();
  plat::StartDisplay("auto");
  const int code = plat::AppMain(arguments);
  plat::StopDisplay();
  return code;
}
