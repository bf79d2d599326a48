/*
 * Keeps an 8-bit image as palette indexes and draws it through a palette that can be recoloured
 * without touching the pixels. Create or Clone supplies the buffer, the pixel methods translate
 * top-left coordinates into its bottom-up rows, and Draw hands buffer and palette to GDI. A
 * non-empty m_bits is what marks the bitmap as valid, so size and buffer must change together.
 */
#include "platform/kits/CCeXDib.h"

#include <algorithm>

namespace {

// Faces are as large as a window; anything larger is a caller's mistake, not a bitmap.
constexpr DWORD kMaxSide = 16384;

// SetDIBitsToDevice expects the colour table directly behind the header; BITMAPINFO itself
// declares room for just one entry.
struct PalettedInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
};

// percent must not exceed 100, or the unsigned 100 - percent wraps. Fractions are cut off: target
// 255, entry 100 and 25 percent give 13875 / 100 = 138.
BYTE Mix(BYTE target, BYTE entry, DWORD percent) {
  return static_cast<BYTE>((target * percent + entry * (100 - percent)) / 100);
}

}  // namespace

BOOL CCeXDib::Create(DWORD width, DWORD height, WORD bitsPerPixel) {
  // Runs before the checks, so a refused size or depth also leaves the bitmap empty.
  Destroy();
  if (bitsPerPixel != 8 || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) {
    return FALSE;
  }
  m_width = width;
  m_height = height;
  // Rounds up to a multiple of 4: a width of 5 gives rows of 8 bytes.
  m_lineWidth = (width + 3) & ~3u;
  m_bits.assign(static_cast<size_t>(m_lineWidth) * height, 0);
  m_palette.fill(RGBQUAD{});
  return TRUE;
}

// Leaves the palette as it is; Create is what resets it.
void CCeXDib::Destroy() {
  m_bits.clear();
  m_bits.shrink_to_fit();
  m_width = m_height = m_lineWidth = 0;
}

void CCeXDib::SetPaletteIndex(BYTE index, BYTE red, BYTE green, BYTE blue) {
  m_palette[index] = RGBQUAD{blue, green, red, 0};
}

// Overwrites the palette, so repeated calls add up: two blends of 50 percent leave about a quarter
// of the original colour.
void CCeXDib::BlendPalette(COLORREF color, DWORD percent) {
  percent = std::min<DWORD>(percent, 100);
  for (RGBQUAD& entry : m_palette) {
    entry.rgbRed = Mix(GetRValue(color), entry.rgbRed, percent);
    entry.rgbGreen = Mix(GetGValue(color), entry.rgbGreen, percent);
    entry.rgbBlue = Mix(GetBValue(color), entry.rgbBlue, percent);
  }
}

void CCeXDib::Clear(BYTE index) { std::fill(m_bits.begin(), m_bits.end(), index); }

void CCeXDib::SetPixelIndex(long x, long y, BYTE index) {
  if (!IsValid() || x < 0 || y < 0 || x >= static_cast<long>(m_width) ||
      y >= static_cast<long>(m_height)) {
    return;
  }
  // Row 0 is stored last: with a height of 3, y = 0 addresses stored row 2.
  m_bits[static_cast<size_t>(m_height - 1 - y) * m_lineWidth + x] = index;
}

BYTE CCeXDib::GetPixelIndex(long x, long y) const {
  if (!IsValid() || x < 0 || y < 0 || x >= static_cast<long>(m_width) ||
      y >= static_cast<long>(m_height)) {
    return 0;
  }
  return m_bits[static_cast<size_t>(m_height - 1 - y) * m_lineWidth + x];
}

COLORREF CCeXDib::GetPixelColor(long x, long y) const {
  // Outside the bitmap the index is 0, so the result is the colour of palette entry 0, not
  // necessarily black.
  const RGBQUAD& q = m_palette[GetPixelIndex(x, y)];
  return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

void CCeXDib::Clone(const CCeXDib* source) {
  if (source == this) return;
  if (source == nullptr || !source->IsValid()) {
    Destroy();
    return;
  }
  m_width = source->m_width;
  m_height = source->m_height;
  m_lineWidth = source->m_lineWidth;
  m_palette = source->m_palette;
  m_bits = source->m_bits;
}

void CCeXDib::Draw(HDC hdc, DWORD x, DWORD y) const {
  if (!IsValid() || hdc == nullptr) return;
  PalettedInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = static_cast<LONG>(m_width);
  // A positive height tells GDI that the rows run bottom-up, as m_bits stores them.
  info.header.biHeight = static_cast<LONG>(m_height);
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = 256;
  std::copy(m_palette.begin(), m_palette.end(), info.colors);
  ::SetDIBitsToDevice(hdc, static_cast<int>(x), static_cast<int>(y), m_width, m_height, 0, 0, 0,
                      m_height, m_bits.data(), reinterpret_cast<const BITMAPINFO*>(&info),
                      DIB_RGB_COLORS);
}
