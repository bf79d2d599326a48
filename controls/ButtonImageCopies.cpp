/*
 * Derives gray or darker images by recolouring an existing image pixel by pixel. MapBitmap does
 * the work on a 32-bit copy of the pixels and leaves the source alone; MapIcon uses it on an
 * icon's colour bitmap and reuses the icon's mask. The four image functions just pair a colour
 * function with a rule for the pixels to skip: black for icons, the key colour for bitmaps.
 */
#include "controls/ButtonImageCopies.h"

#include <vector>

namespace buttonimages {
namespace {

using PixelFn = COLORREF (*)(COLORREF);

// Reads a bitmap as 32-bit top-down pixels (0x00RRGGBB words), maps the pixels that keep()
// allows, and writes a new bitmap of the same size.
HBITMAP MapBitmap(HBITMAP source, PixelFn fn, bool skipBlack, COLORREF transparent, bool useKey) {
  if (source == nullptr) return nullptr;
  BITMAP bm{};
  if (::GetObjectA(source, sizeof bm, &bm) == 0 || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  // A negative height means top-down rows; GetDIBits and SetDIBits share this header, so they
  // agree on the row order.
  info.bmiHeader.biHeight = -bm.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
  HDC screen = ::GetDC(nullptr);
  const int read = ::GetDIBits(screen, source, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &info,
                               DIB_RGB_COLORS);
  HBITMAP copy = nullptr;
  if (read > 0) {
    for (DWORD& p : pixels) {
      // The DIB word has red in bits 16 to 23, COLORREF has it lowest: 0x00FF8000 becomes RGB(255,
      // 128, 0) and is swapped back after mapping.
      const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      if (skipBlack && c == 0) continue;
      if (useKey && c == (transparent & 0xFFFFFF)) continue;
      const COLORREF m = fn(c);
      p = (p & 0xFF000000u) | (static_cast<DWORD>(GetRValue(m)) << 16) |
          (static_cast<DWORD>(GetGValue(m)) << 8) | GetBValue(m);
    }
    copy = ::CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    if (copy) {
      ::SetDIBits(screen, copy, 0, static_cast<UINT>(bm.bmHeight), pixels.data(), &info, DIB_RGB_COLORS);
    }
  }
  ::ReleaseDC(nullptr, screen);
  return copy;
}

// GetIconInfo hands out bitmap copies, so both are deleted at the end. An icon without a colour
// bitmap gives nullptr.
HICON MapIcon(HICON icon, PixelFn fn) {
  ICONINFO ii{};
  if (icon == nullptr || !::GetIconInfo(icon, &ii)) return nullptr;
  HICON copy = nullptr;
  if (HBITMAP color = MapBitmap(ii.hbmColor, fn, true, 0, false)) {
    ICONINFO made = ii;
    made.hbmColor = color;
    copy = ::CreateIconIndirect(&made);
    ::DeleteObject(color);
  }
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  return copy;
}

}  // namespace

COLORREF GrayOf(COLORREF c) {
  // RGB(200, 100, 50) sums to 124.2 and gives 124 in all three channels.
  const int gray = static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
  return RGB(gray, gray, gray);
}

COLORREF DarkerOf(COLORREF c) {
  return RGB(GetRValue(c) * 3 / 4, GetGValue(c) * 3 / 4, GetBValue(c) * 3 / 4);
}

HICON GrayIcon(HICON icon) { return MapIcon(icon, &GrayOf); }
HICON DarkerIcon(HICON icon) { return MapIcon(icon, &DarkerOf); }
HBITMAP GrayBitmap(HBITMAP bitmap, COLORREF transparent) {
  return MapBitmap(bitmap, &GrayOf, false, transparent, true);
}
HBITMAP DarkerBitmap(HBITMAP bitmap, COLORREF transparent) {
  return MapBitmap(bitmap, &DarkerOf, false, transparent, true);
}

}  // namespace buttonimages
