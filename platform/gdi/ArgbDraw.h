// Straight-alpha ARGB images (icons, image list entries) composed over a DC's target, scaled
// to the destination rectangle by nearest pixel.
#pragma once

#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Region.h"

namespace plat::gdi {

void CompositeArgb(Bitmap& target, const Region& visible, const RECT& dst, const std::vector<Pixel>& argb,
                   int width, int height);
// Calls fn(x, y, srcPixel) for each visible destination pixel of dst with its source pixel.
template <class F>
void ForEachScaled(const Region& visible, const RECT& dst, int width, int height, F fn);

// Blends two straight colours: a over b with alpha a8.
Pixel BlendOver(Pixel src, Pixel dst, unsigned alpha);

}  // namespace plat::gdi

#include "platform/gdi/Raster.h"

namespace plat::gdi {

template <class F>
void ForEachScaled(const Region& visible, const RECT& dst, int width, int height, F fn) {
  const long dw = dst.right - dst.left, dh = dst.bottom - dst.top;
  if (dw <= 0 || dh <= 0 || width <= 0 || height <= 0) return;
  ForEachVisible(visible, dst, [&](int x, int y) {
    const int sx = static_cast<int>((2L * (x - dst.left) + 1) * width / (2 * dw));
    const int sy = static_cast<int>((2L * (y - dst.top) + 1) * height / (2 * dh));
    fn(x, y, sx, sy);
  });
}

}  // namespace plat::gdi
