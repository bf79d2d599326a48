// The program's entry on this machine: the simulated machine booted, the display chosen
// (x11 when $DISPLAY opens, else headless; SKYLET_DISPLAY overrides), then the framework runs
// the application object with the command line as the platform would pass it.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CSkylet2007.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/machine/Machine.h"

namespace {

// "--help" alone is ours; every other command line is the program's own, passed on as it is.
constexpr char kUsage[] =
    "Usage: skylet [-s]\n"
    "The configuration and monitoring utility of the 802.11n USB adapter, on a simulated machine.\n"
    "\n"
    "  -s        start in the notification area only; the main window opens from the tray icon\n"
    "  --help    print this text and exit\n"
    "\n"
    "Environment:\n"
    "  SKYLET_MACHINE      the machine root (default $XDG_DATA_HOME/skylet/machine)\n"
    "  SKYLET_SCENARIO     the scenario file (default scenario.json in the machine root, else the\n"
    "                      built-in machine)\n"
    "  SKYLET_DISPLAY      headless or x11 (default x11 when $DISPLAY opens, else headless)\n"
    "  SKYLET_SCREENSHOTS  the folder where a headless run writes a PNG of each window it shows\n"
    "                      (unset: none are written)\n";

}  // namespace

int main(int argc, char** argv) {
  // The application object lives in the program's library; a real use of its address keeps
  // it linked (the framework finds it through AfxGetApp).
  static CWinApp* volatile application = &theApp;
  (void)application;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // The fonts get ready while the machine boots and the display connects.
  plat::StartFontSystem();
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
