/*
 * Holds the pixel storage behind a bitmap and converts it to and from a DIB section's own layout.
 * CreatePixelSurface() wraps separately allocated memory in a cairo surface that frees it at the
 * end, and the constructor caches the surface's data pointer and stride for row(). With a DIB
 * section the pixels exist twice: pullFromDib() rebuilds the surface from the program's bits and
 * pushToDib() writes it back, so a caller pulls before touching pixels and pushes after changing
 * them.
 */
#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/PixelMemory.h"

namespace plat::gdi {

namespace {

// cairo's largest image side.
constexpr int kMaxSide = 32767;

// A bitmap's pixels, owned by its cairo surface.
struct PixelBlock {
  unsigned char* pixels;
  std::size_t bytes;
  // cairo calls this with the block when the surface goes away; the byte count is kept beside the
  // pointer because FreePixels() needs both.
  static void release(void* block) {
    auto* b = static_cast<PixelBlock*>(block);
    FreePixels(b->pixels, b->bytes);
    delete b;
  }
};

// An RGB24 image surface over pixels of our own, cleared to zero (black); cairo's own
// (possibly error) surface where ours cannot be had.
cairo_surface_t* CreatePixelSurface(int width, int height) {
  // cairo answers -1 for a width it cannot give a stride for, which the next test catches.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  if (stride <= 0 || width > kMaxSide || height > kMaxSide) {
    // Beyond what an image surface can be: cairo's own error surface, as it always was.
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  // Both factors are widened before multiplying: at the largest size, 131068 bytes by 32767 rows
  // is about 4.29 billion, past the range of int.
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  unsigned char* pixels = nullptr;
  try {
    pixels = static_cast<unsigned char*>(AllocatePixels(bytes));
  } catch (const std::bad_alloc&) {
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);  // cairo's answer
  }
  auto* owned = new PixelBlock{pixels, bytes};
  cairo_surface_t* surface = cairo_image_surface_create_for_data(owned->pixels, CAIRO_FORMAT_RGB24, width, height, stride);
  // The pixels go when the last reference to the surface does (a pattern may hold one).
  static cairo_user_data_key_t key;
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(surface, &key, owned, &PixelBlock::release) != CAIRO_STATUS_SUCCESS) {
    // On this path the release callback was not attached, so the block is freed by hand, after the
    // surface that points into it.
    cairo_surface_destroy(surface);
    PixelBlock::release(owned);
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  return surface;
}

}  // namespace

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4
// words, so 16 bytes.
int DibStride(int width, int bitCount) { return ((width * bitCount + 31) / 32) * 4; }

int DibColorCount(const BITMAPINFOHEADER& h) {
  if (h.biBitCount > 8) return 0;
  // A count beyond what the depth can index is cut down: 300 at 8 bits becomes 256. Zero, handled
  // below, stands for the full table.
  if (h.biClrUsed != 0) return static_cast<int>(std::min<DWORD>(h.biClrUsed, 1u << h.biBitCount));
  return 1 << h.biBitCount;
}

int NearestColorIndex(std::span<const RGBQUAD> colors, Pixel p) {
  const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  int best = 0;
  int bestDist = 1 << 30;
  for (size_t i = 0; i < colors.size(); ++i) {
    const int dr = colors[i].rgbRed - r, dg = colors[i].rgbGreen - g, db = colors[i].rgbBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of several equally near entries. An empty table leaves
    // the answer at 0.
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

// Sizes below 1 are raised to 1. The members are initialised in the order the class declares them,
// so surface_ must stay declared before data_ and stride_, which are read from it.
Bitmap::Bitmap(int width, int height, bool mono)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      mono_(mono),
      surface_(CreatePixelSurface(width_, height_)),
      data_(cairo_image_surface_get_data(surface_)),
      stride_(cairo_image_surface_get_stride(surface_)) {
  // A new bitmap's pixels come cleared to zero, which is black: filling it again would only
  // touch every page of a large bitmap before anyone draws on it.
  static_assert(kBlackPixel == 0);
}

Bitmap::~Bitmap() { cairo_surface_destroy(surface_); }
DWORD Bitmap::type() const { return OBJ_BITMAP; }

int Bitmap::bitsPixel() const {
  if (dib_) return dib_->header.biBitCount;
  return mono_ ? 1 : 32;
}

// Completes drawing that cairo may still be holding back. row() calls this once and then goes
// without a flush until surface() is handed out again.
void Bitmap::finishCairoDrawing() {
  cairo_surface_flush(surface_);
  cairoMayHaveDrawn_ = false;
}

void Bitmap::normaliseMono() {
  for (int y = 0; y < height_; ++y) {
    Pixel* r = row(y);
    for (int x = 0; x < width_; ++x) r[x] = ToMono(r[x]);
  }
  markDirty();
}

void Bitmap::fill(Pixel p) {
  for (int y = 0; y < height_; ++y) std::fill_n(row(y), width_, p);
  markDirty();
}

void* Bitmap::makeDibSection(const BITMAPINFOHEADER& header, std::span<const RGBQUAD> colors) {
  dib_ = std::make_unique<Dib>();
  dib_->header = header;
  dib_->colors.assign(colors.begin(), colors.end());
  dib_->stride = DibStride(width_, header.biBitCount);
  // The address of these bits is given to the program, so the vector must not be resized
  // afterwards.
  dib_->bits.assign(static_cast<size_t>(dib_->stride) * height_, 0);
  // The bits are all zero now, so at 8 bits or fewer the surface takes the colour of table entry
  // 0, which need not be black.
  pullFromDib();
  return dib_->bits.data();
}

const BITMAPINFOHEADER* Bitmap::dibHeader() const { return dib_ ? &dib_->header : nullptr; }
std::span<const RGBQUAD> Bitmap::dibColors() const {
  return dib_ ? std::span<const RGBQUAD>(dib_->colors) : std::span<const RGBQUAD>();
}
void* Bitmap::dibBits() const { return dib_ ? dib_->bits.data() : nullptr; }
int Bitmap::dibStride() const { return dib_ ? dib_->stride : 0; }

void Bitmap::pullFromDib() {
  if (!dib_) return;
  // A positive height means the lowest row is stored first: with 10 rows, y 0 reads stored row 9.
  const bool bottomUp = dib_->header.biHeight > 0;
  const int bpp = dib_->header.biBitCount;
  for (int y = 0; y < height_; ++y) {
    const int srcRow = bottomUp ? height_ - 1 - y : y;
    const BYTE* s = dib_->bits.data() + static_cast<size_t>(srcRow) * dib_->stride;
    Pixel* d = row(y);
    for (int x = 0; x < width_; ++x) {
      Pixel p = 0;
      if (bpp == 32) {
        // The bytes lie in the order blue, green, red, alpha. The last is widened before its shift
        // because 0xFF << 24 does not fit in an int.
        p = static_cast<Pixel>(s[x * 4]) | (s[x * 4 + 1] << 8) | (s[x * 4 + 2] << 16) |
            (static_cast<Pixel>(s[x * 4 + 3]) << 24);
      } else if (bpp == 24) {
        p = static_cast<Pixel>(s[x * 3]) | (s[x * 3 + 1] << 8) | (s[x * 3 + 2] << 16);
      } else {
        // Packed indexes run from the high bits down: at 4 bits, pixel 0 is the upper nibble, and
        // at 1 bit, pixel 10 is bit 5 of byte 1.
        int index = 0;
        if (bpp == 8) index = s[x];
        else if (bpp == 4) index = (s[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
        else if (bpp == 1) index = (s[x / 8] >> (7 - x % 8)) & 1;
        // An index past the end of the table leaves the pixel black.
        if (index < static_cast<int>(dib_->colors.size())) {
          const RGBQUAD& q = dib_->colors[index];
          p = (static_cast<Pixel>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue;
        }
      }
      d[x] = mono_ ? ToMono(p) : p;
    }
  }
  markDirty();
}

void Bitmap::pushToDib() {
  if (!dib_) return;
  const bool bottomUp = dib_->header.biHeight > 0;
  const int bpp = dib_->header.biBitCount;
  for (int y = 0; y < height_; ++y) {
    const int dstRow = bottomUp ? height_ - 1 - y : y;
    BYTE* d = dib_->bits.data() + static_cast<size_t>(dstRow) * dib_->stride;
    const Pixel* s = row(y);
    for (int x = 0; x < width_; ++x) {
      const Pixel p = s[x];
      if (bpp == 32) {
        d[x * 4] = p & 0xFF;
        d[x * 4 + 1] = (p >> 8) & 0xFF;
        d[x * 4 + 2] = (p >> 16) & 0xFF;
        d[x * 4 + 3] = (p >> 24) & 0xFF;
      } else if (bpp == 24) {
        d[x * 3] = p & 0xFF;
        d[x * 3 + 1] = (p >> 8) & 0xFF;
        d[x * 3 + 2] = (p >> 16) & 0xFF;
      } else {
        // A colour that is not in the table is stored as its nearest entry, so the next pull
        // brings back that entry's colour and not the one drawn.
        const int index = NearestColorIndex(dib_->colors, p);
        if (bpp == 8) {
          d[x] = static_cast<BYTE>(index);
        } else if (bpp == 4) {
          const int shift = (x % 2) ? 0 : 4;
          // Clears this pixel's nibble before setting it, which keeps the other pixel in the same
          // byte.
          d[x / 2] = static_cast<BYTE>((d[x / 2] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
        } else if (bpp == 1) {
          const int bit = 7 - x % 8;
          d[x / 8] = static_cast<BYTE>((d[x / 8] & ~(1 << bit)) | ((index & 1) << bit));
        }
      }
    }
  }
}

}  // namespace plat::gdi
