// Model images in the pixel layout of an X visual, and icons as images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/Screenshot.h"

namespace plat::display {

class X11Pixels {
 public:
  // Channel masks of a TrueColor visual (e.g. 0xFF0000, 0xFF00, 0xFF).
  X11Pixels(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);

  // One 32-bit pixel per image pixel, rows top down, as XPutImage takes a ZPixmap of depth
  // 24/32. Transparent pixels (a shaped window's outside) come out as the background.
  std::vector<std::uint32_t> pack(const RgbaImage& image, COLORREF background) const;
  // The same into `out`, whose memory is reused when the size is unchanged (empty `out` for
  // an image whose bytes do not match its size).
  using Words = std::vector<std::uint32_t, gdi::PixelAllocator<std::uint32_t>>;
  void packInto(const RgbaImage& image, COLORREF background, Words& out) const;
  // Only the pixels of `area` (inside the image), its rows top down.
  void packInto(const RgbaImage& image, const RECT& area, COLORREF background, Words& out) const;
  // The same into memory of (area's width x height) words; the area must be Packable.
  void packInto(const RgbaImage& image, const RECT& area, COLORREF background, std::uint32_t* to) const;
  // Whether area lies inside the image and is not empty, and the image's bytes match its size.
  static bool Packable(const RgbaImage& image, const RECT& area);
  // The reverse, for reading a window's pixels back.
  COLORREF unpack(unsigned long pixel) const;

 private:
  struct Channel {
    int shift = 0;
    int bits = 8;
  };
  static Channel channelOf(unsigned long mask);
  std::uint32_t place(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  Channel red_, green_, blue_;
};

// The smallest rectangle that holds every pixel in which the two images differ: empty when
// they are the same, the whole of `after` when their sizes differ.
RECT ChangedArea(const RgbaImage& before, const RgbaImage& after);

// Lays `part` into `into` with its top-left at `at` (it must lie inside) and returns the
// smallest rectangle of `into` that changed by it (empty when none did).
RECT PasteChanged(RgbaImage& into, const RgbaImage& part, POINT at);
// The icon's pixels at its own size, alpha 0 where its mask lets the background through;
// empty for an invalid icon.
RgbaImage IconImage(HICON icon);
// A tip as the tooltip control draws one: its lines on the info colour in a thin frame
// (empty for an empty tip). Draws through GDI, so call it on a thread of the program.
RgbaImage TipImage(const std::string& tip);
// image scaled to width x height with the nearest pixel (tray slots come in any size).
RgbaImage ScaleImage(const RgbaImage& image, int width, int height);

}  // namespace plat::display
