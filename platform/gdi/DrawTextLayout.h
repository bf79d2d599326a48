// How DrawText lays text out: mnemonic prefixes ("&x" underlines x, "&&" is "&"), line
// breaks, word breaking to the rectangle's width (long words split only in the edit control
// style), end ellipses and expanded tabs. Pure layout, measured through a callback, so it can
// be checked without a DC.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::gdi {

struct LaidSegment {
  int x = 0;  // offset from the line's start
  std::u32string text;
  std::vector<std::pair<int, int>> underline;  // character ranges within text
};

struct LaidLine {
  std::vector<LaidSegment> segments;
  int width = 0;
};

class DrawTextLayout {
 public:
  using Measure = std::function<int(std::u32string_view)>;

  DrawTextLayout(Measure measure, int tabWidth) : measure_(std::move(measure)), tabWidth_(tabWidth) {}

  // Lines of text for the format; maxWidth is the rectangle's width (breaking, ellipsis).
  std::vector<LaidLine> layout(std::u32string_view text, UINT format, int maxWidth) const;

  // The text with prefixes resolved; underlined receives the indices of mnemonic
  // characters in the result.
  static std::u32string StripPrefixes(std::u32string_view text, std::vector<int>* underlined);

 private:
  LaidLine makeLine(std::u32string_view text, const std::vector<int>& underlined, size_t begin,
                    size_t end, UINT format, int maxWidth) const;
  int lineWidth(std::u32string_view text, UINT format) const;

  Measure measure_;
  int tabWidth_;
};

}  // namespace plat::gdi
