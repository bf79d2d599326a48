// Straight-alpha ARGB images (icons, image list entries) composed over a DC's target, scaled
// to the destination rectangle by nearest pixel.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Region.h"

namespace plat::gdi {

void CompositeArgb(Bitmap& target, const Region& visible, const RECT& dst, const std::vector<Pixel>& argb,
                   int width, int height);
// Calls fn(d, s, x, y) for each visible destination pixel d of dst in target (at device x, y)
// with the pixel s of the width x height image that lands on it.
template <class F>
void ForEachScaled(Bitmap& target, const Region& visible, const RECT& dst, const std::vector<Pixel>& image,
                   int width, int height, F fn);

// Blends two straight colours: a over b with alpha a8.
inline Pixel BlendOver(Pixel src, Pixel dst, unsigned alpha) {
  if (alpha >= 255) return src & kRgbMask;
  if (alpha == 0) return dst & kRgbMask;
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace plat::gdi

#include "platform/gdi/Raster.h"

namespace plat::gdi {

template <class F>
void ForEachScaled(Bitmap& target, const Region& visible, const RECT& dst, const std::vector<Pixel>& image,
                   int width, int height, F fn) {
  const long dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  if (dw <= 0 || dh <= 0 || width <= 0 || height <= 0) return;
  // The source column of each destination column that can show, worked out once.
  const RECT seen = visible.box();
  const int first = std::max(dst.left, seen.left), last = std::min(dst.right, seen.right);
  if (first >= last) return;
  std::vector<int> columns(static_cast<size_t>(last - first));
  for (int x = first; x < last; ++x) {
    columns[static_cast<size_t>(x - first)] = static_cast<int>((2L * (x - dst.left) + 1) * width / (2 * dw));
  }
  ForEachVisibleRun(visible, dst, [&](int y, int left, int right) {
    const int sy = static_cast<int>((2L * (y - dst.top) + 1) * height / (2 * dh));
    const Pixel* source = image.data() + static_cast<size_t>(sy) * width;
    Pixel* row = target.row(y);
    for (int x = left; x < right; ++x) fn(row[x], source[columns[static_cast<size_t>(x - first)]], x, y);
  });
}

}  // namespace plat::gdi
