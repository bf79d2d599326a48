// Where the screenshots go, and images composed from several windows (popups such as the hint
// window are top-level windows of their own and are pasted over their owner's picture).
#pragma once

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/gdi/Screenshot.h"

namespace shots {

// doc-screenshots/<name>.png in the build folder (scripts/docs.sh copies them into
// docs/screenshots/); the folder is created when missing.
std::string ShotPath(const std::string& name);

// top pasted into base with its top left corner at (ox, oy); top's transparent pixels leave
// base's showing, and what falls outside base is dropped.
void Paste(plat::RgbaImage& base, const plat::RgbaImage& top, int ox, int oy);

// base (the capture of baseWnd) with each popup's capture pasted at its place on screen.
plat::RgbaImage Compose(HWND baseWnd, const std::vector<HWND>& popups);

// True when the rectangle holds more than one colour (something was drawn there).
bool HasInk(const plat::RgbaImage& image, RECT r);

}  // namespace shots
