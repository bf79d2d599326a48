/*
 * Builds brushes and works out the colour a brush lays down at one device pixel. The factories
 * only fill in fields; pixelAt later picks a branch by style, tiles hatches and patterns, and
 * reduces the result to black or white for a monochrome target.
 */
#include "platform/gdi/Brush.h"

#include "platform/gdi/Bitmap.h"

namespace plat::gdi {
namespace {

// One 8x8 cell per hatch style: true where the hatch line runs.
bool HatchCell(int style, int x, int y) {
  switch (style) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
  }
}

}  // namespace

Brush Brush::solid(COLORREF color) {
  Brush b;
  b.style = BS_SOLID;
  b.color = PlainColor(color);
  return b;
}

Brush Brush::hollow() {
  Brush b;
  b.style = BS_NULL;
  return b;
}

Brush Brush::hatch(int style, COLORREF color) {
  Brush b;
  b.style = BS_HATCHED;
  b.color = PlainColor(color);
  b.hatchStyle = style;
  return b;
}

Brush Brush::pattern(const Bitmap& bitmap) {
  Brush b;
  b.style = BS_PATTERN;
  b.patW = bitmap.width();
  b.patH = bitmap.height();
  b.monoPattern = bitmap.mono();
  // The pixels are copied, so later drawing on the bitmap does not change the brush.
  b.pat.resize(static_cast<size_t>(b.patW) * b.patH);
  for (int y = 0; y < b.patH; ++y) {
    for (int x = 0; x < b.patW; ++x) b.pat[static_cast<size_t>(y) * b.patW + x] = bitmap.at(x, y) & kRgbMask;
  }
  return b;
}

Pixel Brush::pixelAt(int x, int y, Pixel text, Pixel bk, bool destMono) const {
  Pixel p = 0;
  switch (style) {
    case BS_HATCHED: {
      // Adding 8 after the remainder keeps negative coordinates in 0..7: x = -3 gives -3, then 5.
      const int cx = ((x % 8) + 8) % 8, cy = ((y % 8) + 8) % 8;
      p = HatchCell(hatchStyle, cx, cy) ? ToPixel(color) : bk;
      break;
    }
    case BS_PATTERN: {
      if (patW <= 0 || patH <= 0) break;
      const int px = ((x % patW) + patW) % patW, py = ((y % patH) + patH) % patH;
      p = pat[static_cast<size_t>(py) * patW + px];
      if (monoPattern && !destMono) p = (p == kWhitePixel) ? bk : text;
      break;
    }
    // A hollow brush would also land here and give its default colour, black, so callers test
    // isNull first.
    default:
      p = ToPixel(color);
      break;
  }
  return destMono ? ToMono(p) : p;
}

}  // namespace plat::gdi
