// Pixels of our surfaces are cairo's 32-bit words 0x00RRGGBB; COLORREF is 0x00BBGGRR.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

namespace plat::gdi {

using Pixel = std::uint32_t;
inline constexpr Pixel kWhitePixel = 0x00FFFFFFu;
inline constexpr Pixel kBlackPixel = 0x00000000u;
inline constexpr Pixel kRgbMask = 0x00FFFFFFu;

constexpr Pixel ToPixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ToColorRef(Pixel p) {
  return ((p >> 16) & 0xFFu) | (p & 0xFF00u) | ((p & 0xFFu) << 16);
}
// PALETTEINDEX / PALETTERGB forms carry flags in the top byte; drawing uses the RGB part.
constexpr COLORREF PlainColor(COLORREF c) { return c & 0x00FFFFFFu; }
// What a colour becomes on a monochrome surface: the nearer of black and white by
// luminance.
constexpr Pixel ToMono(Pixel p) {
  const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? kWhitePixel : kBlackPixel;
}

}  // namespace plat::gdi
