// Pixel work on a DC's target, in device coordinates and inside the DC's visible region:
// the boolean raster operations, pens along lines, coverage masks of shapes and glyphs.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/TextEngine.h"

namespace plat::gdi {

// Holds a DC's target for one drawing call: a DIB section's bits are read before and
// written back after, so the program's view of the memory stays current.
class TargetAccess {
 public:
  explicit TargetAccess(const DeviceContext& dc);
  ~TargetAccess();
  TargetAccess(const TargetAccess&) = delete;
  TargetAccess& operator=(const TargetAccess&) = delete;
  Bitmap* get() const { return bitmap_.get(); }
  explicit operator bool() const { return bitmap_ != nullptr; }

 private:
  std::shared_ptr<Bitmap> bitmap_;
};

// A drawing call that will paint every pixel of `covered` (device coordinates) whatever was
// there: a window DC's pending copy of its parent's pixels under that area is not needed
// (WindowSurfaces::showParentUnder). Call it before the call takes the DC's target.
void SkipParentUnderCoveredBy(const DeviceContext& dc, const RECT& covered);

// The ternary raster operation (index byte of rop) applied bit by bit to P, S and D.
Pixel ApplyRop3(DWORD rop, Pixel p, Pixel s, Pixel d);
// The binary raster operation (R2_*) of pen colour and destination.
Pixel ApplyRop2(int rop2, Pixel pen, Pixel d);
// True when the operation reads the source / the pattern.
bool RopUsesSource(DWORD rop);
bool RopUsesPattern(DWORD rop);

// Calls fn(y, left, right) for every visible run [left, right) of row y inside rect (device).
template <class F>
void ForEachVisibleRun(const Region& visible, const RECT& rect, F&& fn) {
  visible.forEachRectIn(rect, [&](const RECT& r) {
    for (int y = r.top; y < r.bottom; ++y) fn(y, r.left, r.right);
  });
}

// Calls fn(x, y) for every pixel of rect (device) that is visible.
template <class F>
void ForEachVisible(const Region& visible, const RECT& rect, F&& fn) {
  ForEachVisibleRun(visible, rect, [&](int y, int left, int right) {
    for (int x = left; x < right; ++x) fn(x, y);
  });
}

// rect (device) painted with the brush through the ternary rop (no source).
void PatFill(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& rect,
             const Brush* brush, DWORD rop);
// rect (device) filled with one colour.
void SolidFill(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& rect, Pixel color);

// One pixel in the pen's colour through the DC's binary raster operation.
void PlotPen(DeviceContext& dc, Bitmap& target, const Region& visible, int x, int y, Pixel color);
// The same for a pixel already known to be inside the target and the visible region.
void PenPixel(const DeviceContext& dc, const Bitmap& target, Pixel& pixel, Pixel color);
// A line from a to b (device), the last point left out, in the selected pen (style, width).
void PenLine(DeviceContext& dc, Bitmap& target, const Region& visible, POINT a, POINT b);

// Coverage of a path drawn by fn with cairo (no antialiasing) over the device rect bounds:
// 0 or 255 per pixel, bounds-sized, row-major.
std::vector<std::uint8_t> ShapeMask(const RECT& bounds, const std::function<void(cairo_t*)>& fn);
// Pixels where mask is set painted with the brush (ternary PATCOPY semantics through rop2).
void FillMask(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& bounds,
              const std::vector<std::uint8_t>& mask, const Brush* brush);
// Same with the pen's colour.
void StrokeMask(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& bounds,
                const std::vector<std::uint8_t>& mask);

// Glyph coverage blended in color with its top-left cell corner at device (x, y).
void DrawCoverage(Bitmap& target, const Region& visible, const Coverage& cov, int x, int y, Pixel color);

}  // namespace plat::gdi
