// Bitmaps: device-dependent (colour or monochrome) and DIB sections, and the transfers of
// packed DIB pixels in and out of them.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"

using namespace plat::gdi;

namespace {

// Admits the layouts that DibReader can decode: one plane, a positive width, a height of either
// sign but not zero, and 1, 4, 8, 24 or 32 bits. The lower limit on the height also means
// AbsHeight() can negate it without overflow.
bool SupportedDib(const BITMAPINFOHEADER& h) {
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) return false;
  if (h.biWidth > 32768 || h.biHeight > 32768 || h.biHeight < -32768) return false;
  switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24: return h.biCompression == BI_RGB;
    case 32: return h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS;
    default: return false;
  }
}

int AbsHeight(const BITMAPINFOHEADER& h) { return h.biHeight < 0 ? -h.biHeight : h.biHeight; }

// Packs one row into 32, 24 or 1 bit a pixel. Another depth writes nothing, so callers settle the
// depth first; 8-bit rows are copied by GetDIBits() itself.
void EncodeRow(int bitCount, const Pixel* src, BYTE* dst, int width) {
  for (int x = 0; x < width; ++x) {
    const Pixel p = src[x];
    if (bitCount == 32) {
      dst[x * 4] = p & 0xFF;
      dst[x * 4 + 1] = (p >> 8) & 0xFF;
      dst[x * 4 + 2] = (p >> 16) & 0xFF;
      // The surface's top byte is not passed on; the fourth byte is written as 0.
      dst[x * 4 + 3] = 0;
    } else if (bitCount == 24) {
      dst[x * 3] = p & 0xFF;
      dst[x * 3 + 1] = (p >> 8) & 0xFF;
      dst[x * 3 + 2] = (p >> 16) & 0xFF;
    } else if (bitCount == 1) {
      const int bit = 7 - x % 8;
      // Just exact white sets the bit, so a colour row must be reduced to black and white
      // beforehand, as GetDIBits() does.
      const int v = (p & kRgbMask) == kWhitePixel ? 1 : 0;
      dst[x / 8] = static_cast<BYTE>((dst[x / 8] & ~(1 << bit)) | (v << bit));
    }
  }
}

HBITMAP NewBitmap(std::shared_ptr<Bitmap> bm) { return AddObject<HBITMAP>(std::move(bm)); }

// A null or unknown DC counts as colour.
bool TargetIsMono(HDC hdc) {
  if (hdc == nullptr) return false;
  auto dc = LookupDc(hdc);
  return dc && dc->mono();
}

}  // namespace

namespace plat::gdi {

// Copies the colour table, which begins biSize bytes after the start of the header, so longer
// header versions work too. The header must be checked beforehand, because its depth and size
// decide how much is read: 8 bits with biClrUsed 0 reads 256 entries.
std::vector<RGBQUAD> DibColorTable(const BITMAPINFO* bmi) {
  std::vector<RGBQUAD> colors;
  const int n = DibColorCount(bmi->bmiHeader);
  const BYTE* table = reinterpret_cast<const BYTE*>(bmi) + bmi->bmiHeader.biSize;
  colors.resize(static_cast<size_t>(n));
  if (n > 0) std::memcpy(colors.data(), table, sizeof(RGBQUAD) * static_cast<size_t>(n));
  return colors;
}

// Checks the header and takes from it what the row methods need; on a mismatch it returns before
// ok_ is set. The bits are not copied, so they must outlive the reader, while the colour table is
// converted into palette_ here.
DibReader::DibReader(const BITMAPINFO* bmi, const void* bits, UINT usage) {
  if (!bmi || !bits || !SupportedDib(bmi->bmiHeader) || usage != DIB_RGB_COLORS) return;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  ok_ = true;
  width_ = h.biWidth;
  height_ = AbsHeight(h);
  bitCount_ = h.biBitCount;
  stride_ = DibStride(h.biWidth, h.biBitCount);
  bottomUp_ = h.biHeight > 0;
  bits_ = static_cast<const BYTE*>(bits);
  if (bitCount_ <= 8) {
    // Indexes past the table read as black.
    palette_.assign(size_t{1} << bitCount_, 0);
    // A header with 16 colours at 8 bits fills entries 0 to 15 of 256. The palette still has an
    // entry for each index the depth can form, so decode() needs no range check.
    const size_t count = std::min(palette_.size(), static_cast<size_t>(std::max(0, DibColorCount(h))));
    const BYTE* table = reinterpret_cast<const BYTE*>(bmi) + h.biSize;
    for (size_t i = 0; i < count; ++i) {
      const BYTE* entry = table + i * sizeof(RGBQUAD);  // blue, green, red, reserved
      palette_[i] = (static_cast<Pixel>(entry[2]) << 16) | (static_cast<Pixel>(entry[1]) << 8) | entry[0];
    }
  }
}

// y counts from the top of the picture, whichever way the rows are stored, and must lie between 0
// and height_ - 1.
const BYTE* DibReader::rowBits(int y) const {
  const int stored = bottomUp_ ? height_ - 1 - y : y;
  return bits_ + static_cast<size_t>(stored) * stride_;
}

// Turns one stored row into surface pixels. dst needs room for the DIB's full width, and it must
// not overlap src, as __restrict promises the compiler.
void DibReader::decode(const BYTE* __restrict src, Pixel* __restrict dst) const {
  const int w = width_;
  const Pixel* __restrict palette = palette_.data();
  switch (bitCount_) {
    case 32:
      for (int x = 0; x < w; ++x, src += 4) {
        // The fourth byte is kept as the pixel's top byte; the other depths leave that byte zero.
        dst[x] = static_cast<Pixel>(src[0]) | (src[1] << 8) | (src[2] << 16) | (static_cast<Pixel>(src[3]) << 24);
      }
      break;
    case 24:
      for (int x = 0; x < w; ++x, src += 3) dst[x] = static_cast<Pixel>(src[0]) | (src[1] << 8) | (src[2] << 16);
      break;
    case 8:
      for (int x = 0; x < w; ++x) dst[x] = palette[src[x]];
      break;
    case 4:
      for (int x = 0; x < w; ++x) dst[x] = palette[(src[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F];
      break;
    // This can only be 1 bit, since the constructor admits no other remaining depth.
    default:
      for (int x = 0; x < w; ++x) dst[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
      break;
  }
}

// The new bitmap is colour even for a 1-bit DIB, because the palette may hold two arbitrary
// colours. rowBits() settles the row order, so the loop simply runs from the top.
std::shared_ptr<Bitmap> DecodeDib(const BITMAPINFO* bmi, const void* bits, UINT usage) {
  const DibReader dib(bmi, bits, usage);
  if (!dib) return nullptr;
  auto bm = std::make_shared<Bitmap>(dib.width(), dib.height(), false);
  for (int y = 0; y < dib.height(); ++y) dib.decode(dib.rowBits(y), bm->row(y));
  bm->markDirty();
  return bm;
}

}  // namespace plat::gdi

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  auto lock = GdiLock();
  // A null DC is allowed and leads to a colour bitmap, but a handle that is given must name a DC.
  if (hdc != nullptr && !LookupDc(hdc)) return nullptr;
  // An empty size yields a 1 by 1 monochrome bitmap instead of a failure.
  if (width <= 0 || height <= 0) return NewBitmap(std::make_shared<Bitmap>(1, 1, true));
  if (width > 32768 || height > 32768) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return NewBitmap(std::make_shared<Bitmap>(width, height, TargetIsMono(hdc)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (width < 0 || height < 0 || width > 32768 || height > 32768 || planes != 1) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  if (width == 0 || height == 0) return NewBitmap(std::make_shared<Bitmap>(1, 1, true));
  const bool mono = bitsPerPixel == 1;
  auto bm = std::make_shared<Bitmap>(width, height, mono);
  if (bits) {
    // Device-dependent rows are padded to 16 bits; monochrome bits are 1 for white.
    const BYTE* src = static_cast<const BYTE*>(bits);
    // 3 pixels of 24 bits are 72 bits, (72 + 15) / 16 is 5 words, so 10 bytes, where a DIB row
    // would take 12. DibStride() therefore cannot be used here.
    const int stride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
    for (int y = 0; y < height; ++y) {
      const BYTE* row = src + static_cast<size_t>(y) * stride;
      Pixel* dst = bm->row(y);
      for (int x = 0; x < width; ++x) {
        if (mono) {
          dst[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? kWhitePixel : kBlackPixel;
        } else if (bitsPerPixel == 32) {
          // The fourth byte is left out, so bits passed in this way bring no alpha with them.
          dst[x] = static_cast<Pixel>(row[x * 4]) | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16);
        } else if (bitsPerPixel == 24) {
          dst[x] = static_cast<Pixel>(row[x * 3]) | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
        }
      }
    }
    bm->markDirty();
  }
  return NewBitmap(bm);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so that each failure below leaves the caller with a null pointer.
  if (bits) *bits = nullptr;
  if (!bmi || !SupportedDib(bmi->bmiHeader) || section != nullptr || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  if (hdc != nullptr && !LookupDc(hdc)) return nullptr;
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  const auto colors = DibColorTable(bmi);
  auto bm = std::make_shared<Bitmap>(h.biWidth, AbsHeight(h), false);
  BITMAPINFOHEADER header = h;
  // The kept copy describes a plain header. The colours had to be read before this with the
  // caller's biSize, because their table lies behind the caller's possibly longer header.
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biSizeImage = static_cast<DWORD>(DibStride(h.biWidth, h.biBitCount) * AbsHeight(h));
  // The memory belongs to the bitmap and goes with it; the program only borrows the address.
  void* memory = bm->makeDibSection(header, colors);
  if (bits) *bits = memory;
  return NewBitmap(bm);
}

// Stores scan lines of a DIB into an existing bitmap and returns how many it consumed. Lines below
// the bitmap's last row still count, and columns beyond its width are dropped.
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* bmi, UINT usage) {
  auto lock = GdiLock();
  auto bm = LookupBitmap(bitmap);
  if (!bm || !bmi || !bits || !SupportedDib(bmi->bmiHeader) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const BITMAPINFOHEADER& h = bmi->bmiHeader;
  const DibReader dib(bmi, bits, usage);
  const int height = AbsHeight(h);
  const int stride = DibStride(h.biWidth, h.biBitCount);
  const BYTE* base = static_cast<const BYTE*>(bits);
  // Fetches what the program has written into a DIB section's memory; without this, pushToDib() at
  // the end would overwrite it with older pixels.
  bm->pullFromDib();
  // Rows are decoded here first because the DIB may be wider than the bitmap.
  std::vector<Pixel> row(static_cast<size_t>(h.biWidth));
  int done = 0;
  // Scan lines count from the bottom of a bottom-up DIB, from the top of a top-down one.
  for (UINT i = 0; i < scanLines; ++i) {
    const int scan = static_cast<int>(startScan + i);
    if (scan >= height) break;
    // In a bottom-up DIB of 10 rows, scan 0 lands on y 9 and scan 9 on y 0.
    const int y = h.biHeight > 0 ? height - 1 - scan : scan;
    // Indexed by i and not by scan, since the buffer begins with line startScan and not with the
    // DIB's first line.
    dib.decode(base + static_cast<size_t>(i) * stride, row.data());
    if (y < bm->height()) {
      Pixel* dst = bm->row(y);
      const int w = std::min(h.biWidth, bm->width());
      for (int x = 0; x < w; ++x) dst[x] = bm->mono() ? ToMono(row[x]) : row[x];
    }
    ++done;
  }
  bm->markDirty();
  // The push reads the surface, so it has to follow the pixel writes.
  bm->pushToDib();
  return done;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* bmi, UINT usage) {
  if (!header || header->biWidth <= 0 || header->biHeight == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HBITMAP h;
  {
    // The lock ends with this block, and SetDIBits() takes it again for itself.
    auto lock = GdiLock();
    // The bitmap is compatible with the DC: monochrome when the DC draws on a monochrome
    // surface (a fresh memory DC does).
    h = NewBitmap(std::make_shared<Bitmap>(header->biWidth, AbsHeight(*header), TargetIsMono(hdc)));
  }
  if ((init & CBM_INIT) && bits && bmi) {
    // header sizes the bitmap while bmi describes the bits, so the two may differ. Zero lines
    // stored counts as failure, and the new bitmap is then deleted so that its handle does not
    // leak.
    if (SetDIBits(hdc, h, 0, static_cast<UINT>(AbsHeight(bmi->bmiHeader)), bits, bmi, usage) == 0) {
      DeleteObject(h);
      return nullptr;
    }
  }
  return h;
}

int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits,
              LPBITMAPINFO bmi, UINT usage) {
  auto lock = GdiLock();
  auto bm = LookupBitmap(bitmap);
  if (!bm || !bmi || bmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The program may have written to a DIB section's memory directly, so the surface is refreshed
  // before it is read.
  bm->pullFromDib();
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (h.biBitCount == 0) {
    // Only the format is asked for.
    h.biWidth = bm->width();
    h.biHeight = bm->height();
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bm->mono() ? 1 : (bm->isDibSection() ? bm->bitsPixel() : 32));
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(DibStride(bm->width(), h.biBitCount) * bm->height());
    return 1;
  }
  // 8 bits is served just from an 8-bit DIB section, whose indexes and table can be copied as they
  // are; EncodeRow() cannot produce indexes.
  if (h.biBitCount != 1 && h.biBitCount != 24 && h.biBitCount != 32 &&
      !(h.biBitCount == 8 && bm->isDibSection() && bm->bitsPixel() == 8)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The stride follows the bitmap's width and not the header's biWidth, so the caller's buffer
  // must be sized for full bitmap rows.
  const int stride = DibStride(bm->width(), h.biBitCount);
  h.biSizeImage = static_cast<DWORD>(stride * bm->height());
  // The caller must have allocated the table behind the header: 2 entries for 1 bit, and up to 256
  // for 8 bits.
  RGBQUAD* table = bmi->bmiColors;
  if (h.biBitCount == 1) {
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[1] = RGBQUAD{255, 255, 255, 0};
  } else if (h.biBitCount == 8) {
    auto colors = bm->dibColors();
    std::copy(colors.begin(), colors.end(), table);
  }
  // Without a buffer the call ends here, having filled in the image size and any table.
  if (!bits) return 1;
  const int height = bm->height();
  const bool bottomUp = h.biHeight > 0;
  BYTE* out = static_cast<BYTE*>(bits);
  int done = 0;
  for (UINT i = 0; i < scanLines; ++i) {
    const int scan = static_cast<int>(startScan + i);
    if (scan >= height) break;
    const int y = bottomUp ? height - 1 - scan : scan;
    BYTE* dst = out + static_cast<size_t>(i) * stride;
    if (h.biBitCount == 8) {
      // The section may store its rows in the other direction from the one asked for, so y is
      // turned into a stored row again using the section's own header. With 10 rows and both
      // bottom-up, scan 0 gives y 9 and reads stored row 0.
      const BYTE* src = static_cast<const BYTE*>(bm->dibBits()) +
                        static_cast<size_t>(bm->dibHeader()->biHeight > 0 ? height - 1 - y : y) * bm->dibStride();
      std::memcpy(dst, src, static_cast<size_t>(std::min(stride, bm->dibStride())));
    } else {
      // Works on a copy, because the reduction to black and white below must not alter the bitmap.
      std::vector<Pixel> row(bm->row(y), bm->row(y) + bm->width());
      if (h.biBitCount == 1 && !bm->mono()) {
        // Colour to monochrome takes the DC's background colour as white.
        auto dc = hdc ? LookupDc(hdc) : nullptr;
        const Pixel bk = dc ? dc->bkPixel() : kWhitePixel;
        for (Pixel& p : row) p = (p & kRgbMask) == bk ? kWhitePixel : kBlackPixel;
      }
      EncodeRow(h.biBitCount, row.data(), dst, bm->width());
    }
    ++done;
  }
  return done;
}

// Hands the rows out from the top with the 16-bit padding that CreateBitmap() expects. A null
// buffer asks for the size in bytes.
LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  auto lock = GdiLock();
  auto bm = LookupBitmap(bitmap);
  if (!bm) return 0;
  bm->pullFromDib();
  const int bpp = bm->mono() ? 1 : 32;
  const int stride = ((bm->width() * bpp + 15) / 16) * 2;
  const LONG total = stride * bm->height();
  if (!bits) return total;
  const LONG n = std::min(size, total);
  // The whole image is packed first because size may end inside a row: a 3 by 2 colour bitmap
  // takes 24 bytes, and a size of 20 copies one row and 8 bytes of the next.
  std::vector<BYTE> all(static_cast<size_t>(total), 0);
  for (int y = 0; y < bm->height(); ++y) EncodeRow(bpp, bm->row(y), all.data() + static_cast<size_t>(y) * stride, bm->width());
  // The lower bound of 0 keeps a negative size from becoming a huge unsigned length.
  std::memcpy(bits, all.data(), static_cast<size_t>(std::max<LONG>(n, 0)));
  return n;
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
  auto lock = GdiLock();
  auto bm = LookupBitmap(bitmap);
  if (!bm || !size) return FALSE;
  *size = SIZE{0, 0};  // no physical dimension was ever set
  return TRUE;
}
