// What the GDI layer offers beyond the platform API: installing itself into the window
// manager's seams, and screenshots of windows as the headless display composes them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/PixelMemory.h"

namespace plat {

// Bytes of pixels, in memory meant for pixels (see PixelMemory.h).
using PixelBytes = std::vector<std::uint8_t, gdi::PixelAllocator<std::uint8_t>>;

// Pixels row by row, four bytes each: red, green, blue, alpha.
struct RgbaImage {
  int width = 0;
  int height = 0;
  PixelBytes rgba;

  bool empty() const { return width == 0 || height == 0; }
  COLORREF pixel(int x, int y) const;  // CLR_INVALID outside
  std::uint8_t alpha(int x, int y) const;
};

// Installs GDI into the window manager: BeginPaint/EndPaint DCs on the windows' surfaces,
// the default WM_ERASEBKGND fill, the system colour table and brushes, dialog font metrics
// and fonts. Idempotent; the drawing calls also install it on first use.
void InstallGdi();
// Starts the font system now: it reads its configuration and font caches on a thread of its
// own, so a program that calls this first finds it ready by its first window. Optional.
void StartFontSystem();
// Loads the stock fonts and the faces of the program's dialog templates on a thread of its
// own, for a program about to build its windows. Optional; call it once, in a process that
// goes on to use them (the thread works on GDI's objects while it runs).
void PrepareDialogFonts();
// Lays out, on a thread of its own, each font the program makes from now on as it is made,
// until StopWarmingFonts (or a few seconds): for a program about to build its windows, whose
// first paint then finds its fonts loaded. Optional.
void WarmFontsAsMade();
void StopWarmingFonts();
// Faults in, on a thread of its own, the pixel memory of about `bytes` that the windows
// about to be built will draw into. Optional; returns at once.
void PreparePixelMemory(std::size_t bytes);

// A top-level (or any) window composed as the display shows it: our frame (border, caption
// with its text, client edge, scroll bar areas) around the client surface, with the visible
// children in z-order on top. Pending paints of the caller's windows run first. Pixels
// outside a window region (SetWindowRgn) are transparent. Empty for an invalid window.
RgbaImage CaptureWindow(HWND hwnd);
// The same into `into`, reusing its memory (and the window's kept canvas) when the size is
// unchanged: for a display that composes the same window again and again. False (into
// emptied) for an invalid window.
bool ComposeWindow(HWND hwnd, RgbaImage& into);
// Only `area` of the window (window coordinates) composed again, on the canvas the last
// compose of the window left: for a display that knows which part of a window changed.
// `into` gets the pixels of that part, `area` is clipped to the window (an empty part gives
// an empty image). NeedsWhole when nothing of an earlier compose is kept (the first one, or
// the window changed size): compose the whole window then.
enum class ComposedPart { Composed, NeedsWhole, InvalidWindow };
ComposedPart ComposeWindowPart(HWND hwnd, RECT& area, RgbaImage& into);
// The window's client surface only, as last painted.
RgbaImage CaptureClient(HWND hwnd);

bool SavePng(const RgbaImage& image, const std::string& path);
std::optional<RgbaImage> LoadPng(const std::string& path);

}  // namespace plat
