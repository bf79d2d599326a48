// A bitmap: a cairo image surface of 32-bit pixels (0x00RRGGBB; the top byte carries alpha for
// the images that have it), either colour or monochrome (then only black and white pixels).
// A DIB section also keeps its bits in the layout the program asked for (bottom-up or
// top-down, 8, 24 or 32 bits a pixel) and the two copies are synchronised around every
// drawing call, the way GdiFlush makes a DIB section's memory current.
#pragma once

#include <cairo.h>

#include <memory>
#include <span>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

namespace plat::gdi {

class Bitmap : public GdiObject {
 public:
  // A colour (or monochrome) bitmap cleared to black (mono: black too, as CreateBitmap does).
  Bitmap(int width, int height, bool mono);
  ~Bitmap() override;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  DWORD type() const override;

  int width() const { return width_; }
  int height() const { return height_; }
  bool mono() const { return mono_; }
  // Bits a pixel as GetObject reports them.
  int bitsPixel() const;
  bool hasAlpha() const { return hasAlpha_; }
  void setHasAlpha(bool v) { hasAlpha_ = v; }

  // Direct access to the pixels. cairo's pending drawing is finished first (a flush) when
  // cairo may have drawn since the last direct access; direct writes are followed by
  // markDirty() before cairo uses the surface again.
  Pixel* row(int y) {
    if (cairoMayHaveDrawn_) finishCairoDrawing();
    return reinterpret_cast<Pixel*>(data_ + static_cast<size_t>(y) * stride_);
  }
  const Pixel* row(int y) const { return const_cast<Bitmap*>(this)->row(y); }
  Pixel at(int x, int y) const { return row(y)[x]; }
  void put(int x, int y, Pixel p) { row(y)[x] = p; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // The surface for cairo. Every use of it by cairo takes it here again (so the next direct
  // access knows to flush); nobody keeps it across a direct access.
  cairo_surface_t* surface() const {
    cairoMayHaveDrawn_ = true;
    return surface_;
  }
  // Tells cairo the pixels were written directly.
  void markDirty() { cairo_surface_mark_dirty(surface_); }
  // After cairo drew into a monochrome bitmap: every pixel back to black or white.
  void normaliseMono();
  void fill(Pixel p);

  // ---- DIB sections ------------------------------------------------------------------------------
  // Makes this bitmap a DIB section with the header's layout; returns the bits' memory.
  void* makeDibSection(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors);
  bool isDibSection() const { return dib_ != nullptr; }
  void pullFromDib();  // the program's bits -> the surface
  void pushToDib();    // the surface -> the program's bits
  const BITMAPINFOHEADER* dibHeader() const;
  std::span<const RGBQUAD> dibColors() const;
  void* dibBits() const;
  int dibStride() const;

  HDC selectedInto = nullptr;  // the memory DC that holds it (one at a time)

 private:
  void finishCairoDrawing();

  struct Dib {
    BITMAPINFOHEADER header{};
    std::vector<RGBQUAD> colors;
    std::vector<BYTE> bits;
    int stride = 0;
  };

  int width_;
  int height_;
  bool mono_;
  bool hasAlpha_ = false;
  cairo_surface_t* surface_;
  // An image surface's pixels and row length stay where they are for its whole life.
  unsigned char* data_ = nullptr;
  int stride_ = 0;
  // Set whenever cairo is handed the surface; the next direct access flushes and clears it.
  mutable bool cairoMayHaveDrawn_ = false;
  std::unique_ptr<Dib> dib_;
};

// Bytes a DIB row takes (rows are padded to 4 bytes).
int DibStride(int width, int bitCount);
// Number of colour-table entries a header implies.
int DibColorCount(const BITMAPINFOHEADER& h);
// The nearest table entry to a pixel (8-bit and smaller DIBs).
int NearestColorIndex(std::span<const RGBQUAD> colors, Pixel p);

}  // namespace plat::gdi
