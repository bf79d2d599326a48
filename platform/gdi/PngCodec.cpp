/*
 * Converts between PNG bytes and straight ARGB pixels, with a cairo image surface as the stage in
 * between. Decoding checks the signature, lets cairo pull the bytes through ReadChunk, then copies
 * the surface out while dividing the colours by alpha. Encoding multiplies alpha back in and
 * collects cairo's output through WriteChunk. DecodePngKept puts a locked table in front of
 * DecodePng, so callers with equal bytes can share one immutable image.
 */
#include "platform/gdi/PngCodec.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plat::gdi {
namespace {

struct ReadCursor {
  std::span<const std::uint8_t> bytes;
  // Stays at or below bytes.size(), which keeps the subtraction in ReadChunk from wrapping.
  size_t pos = 0;
};

cairo_status_t ReadChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* c = static_cast<ReadCursor*>(closure);
  // All or nothing: with 10 bytes and pos 8, a request for 4 exceeds the 2 left and cairo gets an
  // error, not a short read.
  if (length > c->bytes.size() - c->pos) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, c->bytes.data() + c->pos, length);
  c->pos += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
  out->insert(out->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<ArgbImage> DecodePng(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  ReadCursor cursor{bytes, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&ReadChunk, &cursor);
  // A failed read still yields a surface object carrying the error, so it is destroyed on this
  // path too.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return std::nullopt;
  }
  const cairo_format_t format = cairo_image_surface_get_format(s);
  ArgbImage img;
  img.width = cairo_image_surface_get_width(s);
  img.height = cairo_image_surface_get_height(s);
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint32_t p = 0;
      if (format == CAIRO_FORMAT_ARGB32 || format == CAIRO_FORMAT_RGB24) {
        std::memcpy(&p, data + y * stride + x * 4, 4);
        // cairo leaves the top byte of RGB24 undefined, so it is made opaque before alpha is read
        // from it.
        if (format == CAIRO_FORMAT_RGB24) p |= 0xFF000000u;
      } else if (format == CAIRO_FORMAT_A8) {
        p = static_cast<std::uint32_t>(data[y * stride + x]) << 24;
      }
      // cairo premultiplies; undo it.
      const std::uint32_t a = p >> 24;
      if (a != 0 && a != 255) {
        // Rounds to nearest: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap
        // at 255 keeps a channel larger than its alpha from spilling into the next one.
        auto un = [&](int shift) { return std::min<std::uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
        p = (a << 24) | un(16) | un(8) | un(0);
      }
      if (a != 255) img.hasAlpha = true;
      img.pixels[static_cast<size_t>(y) * img.width + x] = p;
    }
  }
  cairo_surface_destroy(s);
  return img;
}

std::shared_ptr<const ArgbImage> DecodePngKept(std::span<const std::uint8_t> bytes) {
  // Keyed by the bytes themselves: a table of images a test installs may reuse the addresses
  // of one it replaced.
  static std::mutex mutex;
  static std::unordered_map<std::string, std::shared_ptr<const ArgbImage>> kept;
  constexpr std::size_t kKeptImages = 256;
  std::string key(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  {
    std::lock_guard lock(mutex);
    if (auto it = kept.find(key); it != kept.end()) return it->second;
  }
  // Decoded without the lock, so two threads may decode the same new file at once; the later
  // emplace then changes nothing and that caller keeps its own equal image. A failure is not
  // stored.
  auto decoded = DecodePng(bytes);
  if (!decoded) return nullptr;
  auto image = std::make_shared<const ArgbImage>(std::move(*decoded));
  std::lock_guard lock(mutex);
  // The whole table is dropped at the limit; images still in use live on through their shared_ptr.
  if (kept.size() >= kKeptImages) kept.clear();
  kept.emplace(std::move(key), image);
  return image;
}

std::optional<std::vector<std::uint8_t>> EncodePng(const ArgbImage& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return std::nullopt;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
      const std::uint32_t a = p >> 24;
      if (a != 255) {
        // 128 at alpha 128 gives (128 * 128 + 127) / 255 = 64, which DecodePng turns back into
        // 128. Alpha 0 makes the whole pixel 0, so its colour is lost.
        auto pre = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
        p = (a << 24) | pre(16) | pre(8) | pre(0);
      }
      std::memcpy(data + y * stride + x * 4, &p, 4);
    }
  }
  cairo_surface_mark_dirty(s);
  std::vector<std::uint8_t> out;
  const cairo_status_t st = cairo_surface_write_to_png_stream(s, &WriteChunk, &out);
  cairo_surface_destroy(s);
  if (st != CAIRO_STATUS_SUCCESS) return std::nullopt;
  return out;
}

}  // namespace plat::gdi
