/*
 * Composes an image over a bitmap's visible pixels, skipping fully transparent ones and bringing
 * each blended result back to black or white on a monochrome target.
 */
#include "platform/gdi/ArgbDraw.h"

namespace plat::gdi {

void CompositeArgb(Bitmap& target, const Region& visible, const RECT& dst, const std::vector<Pixel>& argb,
                   int width, int height) {
  const bool mono = target.mono();
  ForEachScaled(target, visible, dst, argb, width, height, [&](Pixel& d, Pixel s, int, int) {
    const unsigned a = s >> 24;
    if (a == 0) return;
    const Pixel out = BlendOver(s, d, a);
    d = mono ? ToMono(out) : out;
  });
}

}  // namespace plat::gdi
