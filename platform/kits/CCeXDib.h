// A device-independent bitmap of 8 bits per pixel with its own 256-entry palette, for faces
// that are computed once as palette indexes and recoloured by blending the palette. Rows are
// padded to 4 bytes and stored bottom row first, as the platform's DIBs are, so the pixel
// buffer can be handed to SetDIBitsToDevice as it is.
#pragma once

#include <array>
#include <vector>

#include "platform/Platform.h"

class CCeXDib {
 public:
  CCeXDib() = default;
  CCeXDib(const CCeXDib&) = delete;
  CCeXDib& operator=(const CCeXDib&) = delete;

  // Discards the previous content. Only 8 bits per pixel are kept by this kit; other depths
  // and empty or oversized dimensions leave the bitmap empty and return FALSE.
  BOOL Create(DWORD width, DWORD height, WORD bitsPerPixel = 8);
  BOOL IsValid() const { return !m_bits.empty(); }
  void Destroy();

  DWORD GetWidth() const { return m_width; }
  DWORD GetHeight() const { return m_height; }
  // Bytes per stored row (the width rounded up to 4).
  DWORD GetLineWidth() const { return m_lineWidth; }
  WORD GetBitCount() const { return IsValid() ? 8 : 0; }
  BYTE* GetBits() { return IsValid() ? m_bits.data() : nullptr; }
  const BYTE* GetBits() const { return IsValid() ? m_bits.data() : nullptr; }

  void SetPaletteIndex(BYTE index, BYTE red, BYTE green, BYTE blue);
  RGBQUAD GetPaletteIndex(BYTE index) const { return m_palette[index]; }
  // Every entry's channels become (colour * percent + entry * (100 - percent)) / 100, the
  // percentage capped at 100.
  void BlendPalette(COLORREF color, DWORD percent);

  void Clear(BYTE index = 0);
  // x and y count from the top-left pixel; outside the bitmap nothing happens.
  void SetPixelIndex(long x, long y, BYTE index);
  BYTE GetPixelIndex(long x, long y) const;  // 0 outside
  COLORREF GetPixelColor(long x, long y) const;

  // Size, palette and pixels of another bitmap (an empty one empties this one).
  void Clone(const CCeXDib* source);
  // Copies the bitmap to the DC with its top-left corner at (x, y).
  void Draw(HDC hdc, DWORD x, DWORD y) const;

 private:
  DWORD m_width = 0;
  DWORD m_height = 0;
  DWORD m_lineWidth = 0;
  std::array<RGBQUAD, 256> m_palette{};
  std::vector<BYTE> m_bits;
};
