// Text through Pango with fixed rendering options (greyscale antialiasing, full hinting,
// hinted metrics, 96 dpi), so the same text gives the same pixels wherever the program's
// font packages are installed. The engine locks itself, so any thread may measure or draw
// text with it without holding the GDI lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/Font.h"

namespace plat::gdi {

// Glyph coverage of a run of text: alpha 0..255 over width x height pixels; the pen origin
// (top of the text cell, left edge of the first character) is at (originX, 0) in it.
struct Coverage {
  int width = 0;
  int height = 0;
  int originX = 0;
  std::vector<std::uint8_t> alpha;
  std::uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

class TextEngine {
 public:
  static TextEngine& get();

  FontMetricsPx measureFont(const Font& font);
  // Advance width of the text in pixels.
  int width(const Font& font, std::u32string_view text);
  // underline: character index ranges [first, last) to underline (mnemonics).
  Coverage render(const Font& font, std::u32string_view text,
                  const std::vector<std::pair<int, int>>& underline = {});
  // The family fontconfig actually chose for the font.
  std::string resolvedFamily(const Font& font);

 private:
  TextEngine();
  Coverage renderNew(const Font& font, std::u32string_view text, const std::vector<std::pair<int, int>>& underline);
  struct Impl;
  Impl* impl_;
};

}  // namespace plat::gdi
