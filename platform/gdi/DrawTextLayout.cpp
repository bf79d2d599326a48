/*
 * Turns a string and DrawText flags into lines of positioned segments. layout() removes what the
 * flags say to drop, resolves prefixes once for the whole text, then cuts it into paragraphs and,
 * when asked, into words that fit. It hands index ranges of that one resolved string to
 * makeLine(), which adds ellipses, rebases the underline marks and splits at tabs. lineWidth()
 * decides what fits and makeLine() sets the final positions, so their tab arithmetic must stay the
 * same.
 */
#include "platform/gdi/DrawTextLayout.h"

#include <algorithm>

#include "platform/gdi/WinGdiConstants.h"

namespace plat::gdi {

std::u32string DrawTextLayout::StripPrefixes(std::u32string_view text, std::vector<int>* underlined) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'&') {
      out.push_back(text[i]);
      continue;
    }
    if (i + 1 >= text.size()) break;  // a trailing '&' shows nothing
    if (text[i + 1] == U'&') {
      out.push_back(U'&');
    } else {
      // The index is taken before the character is added, so it counts in the output: "Save &As"
      // becomes "Save As" with mark 5, while "A&&B" becomes "A&B" with no mark.
      if (underlined) underlined->push_back(static_cast<int>(out.size()));
      out.push_back(text[i + 1]);
    }
    ++i;
  }
  return out;
}

int DrawTextLayout::lineWidth(std::u32string_view text, UINT format) const {
  if (!(format & DT_EXPANDTABS) || text.find(U'\t') == std::u32string_view::npos) return measure_(text);
  int x = 0;
  size_t start = 0;
  while (true) {
    const size_t tab = text.find(U'\t', start);
    x += measure_(text.substr(start, tab == std::u32string_view::npos ? std::u32string_view::npos : tab - start));
    if (tab == std::u32string_view::npos) return x;
    // Moves to the next stop strictly after x: with stops every 56 pixels, 40 goes to 56 and 56
    // goes to 112. A tab width of zero or less leaves x alone, which also avoids dividing by zero.
    x = tabWidth_ > 0 ? (x / tabWidth_ + 1) * tabWidth_ : x;
    start = tab + 1;
  }
}

LaidLine DrawTextLayout::makeLine(std::u32string_view text, const std::vector<int>& underlined,
                                  size_t begin, size_t end, UINT format, int maxWidth) const {
  std::u32string s(text.substr(begin, end - begin));
  std::vector<int> marks;
  for (int u : underlined) {
    // Marks index the whole text; those within this line are rebased to its start.
    if (u >= static_cast<int>(begin) && u < static_cast<int>(end)) marks.push_back(u - static_cast<int>(begin));
  }
  if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && maxWidth >= 0 && lineWidth(s, format) > maxWidth) {
    // As much of the text as fits with "..." after it (at least the ellipsis itself).
    size_t keep = s.size();
    while (keep > 0 && lineWidth(s.substr(0, keep) + U"...", format) > maxWidth) --keep;
    // Falls back to the last space in the kept part, so no word is cut: "Open recent file" with 13
    // characters kept ends in "f", drops back to 11 and shows "Open recent...". Without a space
    // the cut stays inside the word.
    if (format & DT_WORD_ELLIPSIS) {
      const size_t space = s.substr(0, keep).find_last_of(U' ');
      if (space != std::u32string::npos && keep < s.size()) keep = space;
    }
    s = s.substr(0, keep) + U"...";
    // Marks at or past the cut would otherwise underline the dots.
    marks.erase(std::remove_if(marks.begin(), marks.end(), [&](int m) { return m >= static_cast<int>(keep); }), marks.end());
  }
  LaidLine line;
  size_t start = 0;
  int x = 0;
  while (true) {
    const size_t tab = (format & DT_EXPANDTABS) ? s.find(U'\t', start) : std::u32string::npos;
    const size_t stop = tab == std::u32string::npos ? s.size() : tab;
    LaidSegment seg;
    seg.x = x;
    seg.text = s.substr(start, stop - start);
    for (int m : marks) {
      if (m >= static_cast<int>(start) && m < static_cast<int>(stop)) {
        seg.underline.emplace_back(m - static_cast<int>(start), m - static_cast<int>(start) + 1);
      }
    }
    x += measure_(seg.text);
    line.segments.push_back(std::move(seg));
    if (tab == std::u32string::npos) break;
    x = tabWidth_ > 0 ? (x / tabWidth_ + 1) * tabWidth_ : x;
    start = tab + 1;
  }
  // Includes the advance of a trailing tab: 40 pixels of text and a tab with 56-pixel stops give
  // 56, with an empty last segment.
  line.width = x;
  return line;
}

std::vector<LaidLine> DrawTextLayout::layout(std::u32string_view raw, UINT format, int maxWidth) const {
  std::u32string text(raw);
  if (format & DT_SINGLELINE) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char32_t c) { return c == U'\r' || c == U'\n'; }), text.end());
  }
  std::vector<int> underlined;
  // Must follow the removal of line breaks, since the recorded indices have to match the text that
  // is cut up below.
  if (!(format & DT_NOPREFIX)) text = StripPrefixes(text, &underlined);

  std::vector<LaidLine> lines;
  if (text.empty()) return lines;
  const bool wordBreak = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
  size_t pos = 0;
  while (pos <= text.size()) {
    // One paragraph up to the next line break.
    size_t end = pos;
    while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
    if (!wordBreak) {
      lines.push_back(makeLine(text, underlined, pos, end, format, maxWidth));
    } else {
      size_t lineStart = pos;
      while (true) {
        // Greedy: add words while the line fits.
        size_t lineEnd = lineStart;
        size_t scan = lineStart;
        bool placedWord = false;
        while (scan < end) {
          size_t wordEnd = scan;
          while (wordEnd < end && text[wordEnd] == U' ') ++wordEnd;
          while (wordEnd < end && text[wordEnd] != U' ') ++wordEnd;
          const std::u32string_view candidate(text.data() + lineStart, wordEnd - lineStart);
          // The first word is taken even when too wide, so every pass moves forward. At 10 pixels
          // a character and a width of 80, "one two three" takes "one two" (70), rejects all three
          // words (130) and starts the next line at "three".
          if (lineWidth(candidate, format) <= maxWidth || !placedWord) {
            if (lineWidth(candidate, format) > maxWidth && (format & DT_EDITCONTROL)) {
              // A word wider than the line is split where it stops fitting.
              size_t k = lineStart + 1;
              // The first character is kept whatever its width, so the split always advances. At
              // 10 pixels a character and a width of 30, "abcdefgh" gives "abc" first.
              while (k < wordEnd &&
                     lineWidth(std::u32string_view(text.data() + lineStart, k + 1 - lineStart), format) <= maxWidth) {
                ++k;
              }
              lineEnd = k;
              placedWord = true;
              break;
            }
            lineEnd = wordEnd;
            placedWord = true;
            scan = wordEnd;
            if (lineWidth(candidate, format) > maxWidth) break;
          } else {
            break;
          }
        }
        // Spaces where the line breaks belong to neither line.
        size_t trimmed = lineEnd;
        while (trimmed > lineStart && text[trimmed - 1] == U' ') --trimmed;
        // An empty paragraph also gets here once and adds an empty line, which keeps blank lines
        // in the text.
        lines.push_back(makeLine(text, underlined, lineStart, trimmed, format, maxWidth));
        size_t next = lineEnd;
        while (next < end && text[next] == U' ') ++next;
        // Spaces left at the paragraph's end do not open another line.
        if (next >= end) break;
        lineStart = next;
      }
    }
    if (end >= text.size()) break;
    // CR LF, LF CR, CR or LF each end one line.
    size_t next = end + 1;
    // Only a differing second character joins the break, so "A\n\nB" keeps its blank line and
    // gives three lines.
    if (next < text.size() && (text[next] == U'\r' || text[next] == U'\n') && text[next] != text[end]) ++next;
    pos = next;
    // A break at the very end adds no empty line after it.
    if (pos == text.size()) break;
  }
  return lines;
}

}  // namespace plat::gdi
