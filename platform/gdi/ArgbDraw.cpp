#include "platform/gdi/ArgbDraw.h"

namespace plat::gdi {

Pixel BlendOver(Pixel src, Pixel dst, unsigned alpha) {
  if (alpha >= 255) return src & kRgbMask;
  if (alpha == 0) return dst & kRgbMask;
  Pixel out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((s * alpha + d * (255 - alpha) + 127) / 255) << shift;
  }
  return out;
}

void CompositeArgb(Bitmap& target, const Region& visible, const RECT& dst, const std::vector<Pixel>& argb,
                   int width, int height) {
  const bool mono = target.mono();
  ForEachScaled(visible, dst, width, height, [&](int x, int y, int sx, int sy) {
    const Pixel s = argb[static_cast<size_t>(sy) * width + sx];
    const unsigned a = s >> 24;
    if (a == 0) return;
    const Pixel out = BlendOver(s, target.at(x, y), a);
    target.put(x, y, mono ? ToMono(out) : out);
  });
}

}  // namespace plat::gdi
