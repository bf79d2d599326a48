// Shared helpers of the API files: handle lookups that report errors the platform's way,
// DC creation with the default selections, stock objects.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiTable.h"

namespace plat::gdi {

// The DC behind hdc; null (and ERROR_INVALID_HANDLE) when it is not one.
std::shared_ptr<DeviceContext> LookupDc(HDC hdc);
// A new DC with the stock defaults selected (a memory DC gets the 1x1 monochrome bitmap).
HDC NewDc(DcKind kind, HWND hwnd);
void DestroyDc(HDC hdc);
// Stock object handle and object; null for an unknown index.
HGDIOBJ StockHandle(int index);
// A brush argument: a brush handle or a system colour index + 1 (COLOR_WINDOW + 1 ...).
std::shared_ptr<Brush> BrushArg(HBRUSH brush);
// A bitmap of an existing handle, or null.
std::shared_ptr<Bitmap> LookupBitmap(HBITMAP bitmap);

// The system colour table (the classic scheme) and its brushes.
COLORREF SysColor(int index);
HBRUSH SysColorBrush(int index);
inline constexpr int kSysColorCount = 31;

}  // namespace plat::gdi

namespace plat::gdi {

// A bitmap holding a packed DIB's pixels (the layout described by bmi; bits as the caller
// gives them, stride * |height| bytes). Null for a layout we do not read (compressed,
// 16-bit, bad sizes).
std::shared_ptr<Bitmap> DecodeDib(const BITMAPINFO* bmi, const void* bits, UINT usage);
// Colour table entries following a header.
std::vector<RGBQUAD> DibColorTable(const BITMAPINFO* bmi);

// Reads the rows of a packed DIB (the layout of bmi, the bits as the caller gives them) as
// pixels; false for a layout we do not read. The colour table is turned into pixels once.
class DibReader {
 public:
  DibReader(const BITMAPINFO* bmi, const void* bits, UINT usage);
  explicit operator bool() const { return ok_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Row y counted from the top of the image.
  const BYTE* rowBits(int y) const;
  // One stored row's `width()` pixels into dst.
  void decode(const BYTE* __restrict src, Pixel* __restrict dst) const;

 private:
  bool ok_ = false;
  int width_ = 0, height_ = 0, bitCount_ = 0, stride_ = 0;
  bool bottomUp_ = false;
  const BYTE* bits_ = nullptr;
  std::vector<Pixel> palette_;
};

}  // namespace plat::gdi
