// The display the program runs with, chosen at start.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>

#include "platform/display/Display.h"
#include "platform/display/HeadlessDisplay.h"
#include "platform/display/ScreenshotWriter.h"
#include "platform/display/TopLevels.h"
#include "platform/display/X11Display.h"
#include "platform/kernel/ErrorOutput.h"
#include "platform/shell/ShellSeams.h"

namespace plat {

namespace {

std::mutex g_mutex;
std::unique_ptr<display::HeadlessDisplay> g_headless;
std::unique_ptr<display::X11Display> g_x11;
DisplayKind g_kind = DisplayKind::None;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

void StopLocked() {
  SetDisplay(nullptr);
  SetTrayDisplay(nullptr);
  g_x11.reset();
  g_headless.reset();
  g_kind = DisplayKind::None;
}

void StartHeadlessLocked() {
  display::HeadlessOptions options;
  options.screenshotFolder = Environment("SKYLET_SCREENSHOTS");
  g_headless = std::make_unique<display::HeadlessDisplay>(std::move(options));
  SetDisplay(g_headless.get());
  g_kind = DisplayKind::Headless;
}

bool StartX11Locked() {
  // Windows are composed only when they change (drawing outside WM_PAINT tells the display
  // too, at ReleaseDC), so an idle program costs the display nothing.
  g_x11 = display::X11Display::open({}, 0);
  if (!g_x11) return false;
  display::X11Display* x11 = g_x11.get();
  SetDisplay(x11, x11->screenWidth(), x11->screenHeight());
  SetTrayDisplay(x11);
  g_kind = DisplayKind::X11;
  return true;
}

}  // namespace

void OnFirstWindowMapped(void (*hook)()) { display::X11Display::setFirstMapHook(hook); }

DisplayKind StartDisplay(std::string_view kind) {
  std::string chosen(kind);
  const std::string forced = Environment("SKYLET_DISPLAY");
  if (!forced.empty()) chosen = forced;
  std::lock_guard lock(g_mutex);
  StopLocked();
  if (chosen == "x11" || chosen == "auto") {
    if (StartX11Locked()) return g_kind;
    // Without $DISPLAY a headless run is what was asked for; a display that is named (or
    // forced) and does not open is worth a line, or the user waits for windows that never come.
    const std::string name = Environment("DISPLAY");
    if (!name.empty()) {
      WriteErrorLine("cannot open the X display \"" + name + "\"; running headless");
    } else if (chosen == "x11") {
      WriteErrorLine("no X display ($DISPLAY is not set); running headless");
    }
  } else if (chosen != "headless") {
    WriteErrorLine("unknown display \"" + chosen + "\"; running headless");
  }
  StartHeadlessLocked();
  return g_kind;
}

void StopDisplay() {
  std::lock_guard lock(g_mutex);
  StopLocked();
}

DisplayKind CurrentDisplayKind() {
  std::lock_guard lock(g_mutex);
  return g_kind;
}

const char* DisplayKindName(DisplayKind kind) {
  switch (kind) {
    case DisplayKind::Headless:
      return "headless";
    case DisplayKind::X11:
      return "x11";
    case DisplayKind::None:
      break;
  }
  return "none";
}

std::vector<std::string> WriteScreenshots(const std::string& folder) {
  display::ScreenshotWriter writer(folder);
  std::vector<std::string> paths;
  if (!writer.prepare()) return paths;
  for (HWND hwnd : display::VisibleTopLevels()) {
    const std::string path = writer.write(hwnd, CaptureWindow(hwnd));
    if (!path.empty()) paths.push_back(path);
  }
  return paths;
}

}  // namespace plat
