// PNG in and out of memory through cairo's reader and writer, read through a bounded cursor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plat::gdi {

// Straight (not premultiplied) ARGB pixels, alpha in the top byte.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool hasAlpha = false;  // any pixel not fully opaque
};

std::optional<ArgbImage> DecodePng(std::span<const std::uint8_t> bytes);
// The same, decoded once for each distinct file and kept: the program's resource images are
// loaded again for every button and page that shows them. nullptr when the bytes are no PNG.
std::shared_ptr<const ArgbImage> DecodePngKept(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> EncodePng(const ArgbImage& image);

}  // namespace plat::gdi
