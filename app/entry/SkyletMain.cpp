// The program's entry on this machine: the simulated machine booted, the display chosen
// (x11 when $DISPLAY opens, else headless; SKYLET_DISPLAY overrides), then the framework runs
// the application object with the command line as the platform would pass it.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CSkylet2007.h"
#include "app/entry/ExitOnSignal.h"
#include "app/entry/StartHeap.h"
#include "platform/display/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/ErrorOutput.h"
#include "platform/kernel/StartupWork.h"
#include "platform/kernel/TerminationSignals.h"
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

// What building the main window and its pages allocates, with room to spare.
constexpr std::size_t kStartHeapBytes = 8u << 20;
// The pixels of the main window's surfaces and of its first composed frame.
constexpr std::size_t kStartPixelBytes = 8u << 20;

// The threads that get memory and fonts ready while the program starts work on the heap and
// on GDI's tables: whichever way main returns, they have ended before the exit handlers run.
struct StartupWorkJoined {
  StartupWorkJoined() = default;
  StartupWorkJoined(const StartupWorkJoined&) = delete;
  StartupWorkJoined& operator=(const StartupWorkJoined&) = delete;
  ~StartupWorkJoined() { plat::FinishStartupWork(); }
};

// Ctrl+C and kill end a run as the tray's Exit does, through the controller's own loop (the
// window list and the socket go, the registry's log is folded); the watch ends with main.
struct SignalsWatched {
  SignalsWatched() {
    const DWORD mainThread = GetCurrentThreadId();
    plat::WatchTerminationSignals([mainThread](int) { return skylet::PostExitToController(mainThread); });
  }
  SignalsWatched(const SignalsWatched&) = delete;
  SignalsWatched& operator=(const SignalsWatched&) = delete;
  ~SignalsWatched() { plat::StopWatchingTerminationSignals(); }
};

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
  // Before any other thread starts: they all inherit the blocked signals.
  const SignalsWatched signalsWatched;
  const StartupWorkJoined joined;
  std::string arguments;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) arguments += ' ';
    arguments += argv[i];
  }
  // The main window opens at start unless the command line is the program's "-s" (the tray
  // only): then the heap its pages are built in is made ready before they are, and so are
  // the pixels they are drawn into.
  const bool mainWindowAtStart = strcasecmp(arguments.c_str(), "-s") != 0;
  if (mainWindowAtStart) skylet::ReserveStartHeap(kStartHeapBytes);
  // The fonts get ready while the machine boots and the display connects.
  plat::StartFontSystem();
  // A machine that cannot be used stops the program before anything starts, with the reason.
  std::string problem;
  auto notice = [](const std::string& text) { plat::WriteErrorLine(text); };
  if (!plat::PrepareMachine(&problem, notice)) {
    plat::WriteErrorLine(problem);
    return 1;
  }
  // The machine can be used: the fonts of the windows about to be built load beside its boot.
  plat::PrepareDialogFonts();
  if (mainWindowAtStart) {
    plat::PreparePixelMemory(kStartPixelBytes);
    // The fonts the pages make are laid out beside the build, before the first paint.
    plat::WarmFontsAsMade();
  }
  plat::StartMachine();
  // What the start reserved of the heap for the main window, and the build left free, goes
  // back once the window is on the screen, and the fonts are no longer laid out ahead.
  if (mainWindowAtStart) {
    plat::OnFirstWindowMapped([] {
      skylet::ReleaseStartHeap();
      plat::StopWarmingFonts();
    });
  }
  plat::StartDisplay("auto");
  const int code = plat::AppMain(arguments);
  plat::StopDisplay();
  return code;
}
