// Choosing and running the display that shows the window model: "headless" keeps every
// top-level window as an image (PNG screenshots on request and, with SKYLET_SCREENSHOTS, into
// that folder each time a window is shown); "x11" shows real windows on the X server named by
// $DISPLAY, with the notification icon in the desktop's system tray.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class DisplayKind { None, Headless, X11 };

// kind is "headless", "x11" or "auto" (x11 when $DISPLAY opens, else headless); the
// environment variable SKYLET_DISPLAY, when set, replaces it. An x11 display that cannot be
// opened falls back to headless (with a line on stderr), so the program always runs. Starting
// again replaces the running display. Returns what runs now.
DisplayKind StartDisplay(std::string_view kind);
// Removes the running display (the model goes on without one).
void StopDisplay();
DisplayKind CurrentDisplayKind();
const char* DisplayKindName(DisplayKind kind);

// Runs hook once, on the display's own thread, right after the first top-level window is on
// the X server (mapped with its first image): the moment a start has nothing more to build
// for it, so what was reserved for building it can go back. Set it before StartDisplay.
void OnFirstWindowMapped(void (*hook)());

// Writes a PNG of every visible top-level window into folder (created if missing), whatever
// display runs (the images are composed from the model). Returns the paths written.
std::vector<std::string> WriteScreenshots(const std::string& folder);

}  // namespace plat
