/*
 * Checks text layout and drawing at two levels. The first tests feed strings to a layout object
 * with an invented character width, so the expected line breaks, tab positions and ellipses are
 * exact arithmetic. The later ones draw or measure through GDI with a real font, whose glyph
 * widths are not known here, so they compare measurements with each other or look at which pixels
 * changed. Pixels are judged against a white canvas, which is why it is cleared between drawings
 * whose ink is compared.
 */
#include "platform/gdi/DrawTextLayout.h"

#include <ostream>
#include "tests/gdi/GdiTestSupport.h"

namespace {

using plat::gdi::DrawTextLayout;
using plat::gdi::LaidLine;

// Every character 10 pixels wide, so the rules can be read off exactly.
DrawTextLayout Fixed() {
  // The function measures a run of text; the 80 is the tab stop spacing in pixels that the tab
  // test below counts on.
  return DrawTextLayout([](std::u32string_view t) { return static_cast<int>(t.size()) * 10; }, 80);
}

// A line can be cut into several segments, as at a tab, so the pieces are joined and only the text
// is compared, not positions or underlines.
std::u32string LineText(const LaidLine& l) {
  std::u32string s;
  for (auto& seg : l.segments) s += seg.text;
  return s;
}

// The name also becomes the suffix of the generated test, so it must be unique and made of letters
// and digits.
struct LayoutCase {
  const char* name;
  const char32_t* text;
  UINT format;
  int width;
  std::vector<std::u32string> lines;
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class DrawTextLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DrawTextLayoutTest, BreaksLinesAsTheFormatSays) {
  const LayoutCase& c = GetParam();
  auto lines = Fixed().layout(c.text, c.format, c.width);
  std::vector<std::u32string> got;
  for (auto& l : lines) got.push_back(LineText(l));
  EXPECT_EQ(got, c.lines) << c.name;
}

// At 10 pixels a character, "one two" takes exactly 70 and stays together, and the space at the
// break is dropped. "verylongword" needs 120 and stays whole in 50; only with DT_EDITCONTROL is a
// word cut, three characters to each 30 pixels. "ab..." is five characters, exactly 50.
INSTANTIATE_TEST_SUITE_P(
    Rules, DrawTextLayoutTest,
    ::testing::Values(
        LayoutCase{"single", U"ab cd", DT_SINGLELINE, 20, {U"ab cd"}},
        LayoutCase{"singleDropsBreaks", U"ab\r\ncd", DT_SINGLELINE, 100, {U"abcd"}},
        LayoutCase{"newlines", U"ab\r\ncd\nef", 0, 100, {U"ab", U"cd", U"ef"}},
        LayoutCase{"wordbreak", U"one two three", DT_WORDBREAK, 70, {U"one two", U"three"}},
        LayoutCase{"longWordStays", U"a verylongword b", DT_WORDBREAK, 50, {U"a", U"verylongword", U"b"}},
        LayoutCase{"editControlSplits", U"abcdefgh", DT_WORDBREAK | DT_EDITCONTROL, 30, {U"abc", U"def", U"gh"}},
        LayoutCase{"ellipsis", U"abcdefgh", DT_SINGLELINE | DT_END_ELLIPSIS, 50, {U"ab..."}},
        LayoutCase{"fitsNoEllipsis", U"abcde", DT_SINGLELINE | DT_END_ELLIPSIS, 50, {U"abcde"}},
        LayoutCase{"prefix", U"&File && Edit", DT_SINGLELINE, 200, {U"File & Edit"}},
        LayoutCase{"noprefix", U"&File", DT_SINGLELINE | DT_NOPREFIX, 200, {U"&File"}}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST(DrawTextLayout, MnemonicIsMarkedAndTabsExpandToStops) {
  auto lines = Fixed().layout(U"Sa&ve", DT_SINGLELINE, 200);
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(lines[0].segments[0].underline.size(), 1u);
  // The ampersand is taken out first, so the range counts in "Save": from 2 up to, but not
  // including, 3.
  EXPECT_EQ(lines[0].segments[0].underline[0], std::make_pair(2, 3));  // the 'v'
  auto tabbed = Fixed().layout(U"ab\tc", DT_SINGLELINE | DT_EXPANDTABS, 500);
  ASSERT_EQ(tabbed[0].segments.size(), 2u);
  EXPECT_EQ(tabbed[0].segments[1].x, 80);
  EXPECT_EQ(tabbed[0].width, 90);
}

class DrawTextDc : public ::testing::Test {
 protected:
  DrawTextDc() : c(200, 60) {
    // A negative height asks for the character height, not the cell height, so line heights are
    // read from the metrics instead of assumed.
    font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Shell Dlg");
    old = SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    GetTextMetricsA(c.dc(), &tm);
  }
  ~DrawTextDc() override {
    // The font must leave the device context before it is deleted; this body runs while the canvas
    // member still exists.
    SelectObject(c.dc(), old);
    DeleteObject(font);
  }
  Canvas c;
  HFONT font;
  HGDIOBJ old;
  TEXTMETRICA tm{};
};

TEST_F(DrawTextDc, CalcRectGrowsWithTheTextAndWrapsToTheWidth) {
  RECT shortR{0, 0, 500, 0}, longR{0, 0, 500, 0};
  const int h = DrawTextA(c.dc(), "Signal", -1, &shortR, DT_CALCRECT | DT_SINGLELINE);
  DrawTextA(c.dc(), "Signal strength", -1, &longR, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(shortR.bottom, tm.tmHeight);
  EXPECT_GT(longR.right, shortR.right);
  SIZE sz;
  GetTextExtentPoint32A(c.dc(), "Signal", 6, &sz);
  EXPECT_EQ(shortR.right, sz.cx);
  // Two pixels more than one "Signal" leaves no room for a second, so three words need three
  // lines.
  RECT wrap{0, 0, sz.cx + 2, 0};
  const int wh = DrawTextA(c.dc(), "Signal Signal Signal", -1, &wrap, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(wh, 3 * tm.tmHeight);
  EXPECT_EQ(wrap.bottom, 3 * tm.tmHeight);
  EXPECT_LE(wrap.right, sz.cx + 2);
  // Nothing was drawn by measuring.
  EXPECT_EQ(c.countNot(RGB(255, 255, 255)), 0);
}

TEST_F(DrawTextDc, CentredTextSitsInTheMiddleAndIsClippedToTheRectangle) {
  RECT r{0, 0, 200, 60};
  DrawTextA(c.dc(), "Link", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  const RECT ink = c.inkBox(RGB(255, 255, 255));
  // Ink is narrower than the character cell, and "Link" leaves the descender space empty, hence
  // the looser vertical tolerance.
  EXPECT_NEAR((ink.left + ink.right) / 2, 100, 2);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 30, 4);
  c.clear(RGB(255, 255, 255));
  RECT narrow{10, 0, 20, 60};
  DrawTextA(c.dc(), "Wireless network", -1, &narrow, DT_SINGLELINE);
  const RECT clipped = c.inkBox(RGB(255, 255, 255));
  EXPECT_GE(clipped.left, 10);
  EXPECT_LE(clipped.right, 20);
  c.clear(RGB(255, 255, 255));
  // The same call without clipping passes the edge, which proves that the text was long enough for
  // the check above to mean something.
  DrawTextA(c.dc(), "Wireless network", -1, &narrow, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(c.inkBox(RGB(255, 255, 255)).right, 20);
}

TEST_F(DrawTextDc, EllipsisKeepsTheTextInsideAndPrefixUnderlines) {
  RECT r{0, 0, 60, 20};
  // DT_NOCLIP rules out clipping, so staying within 60 can only come from shortening the text.
  DrawTextA(c.dc(), "A very long profile name", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(c.inkBox(RGB(255, 255, 255)).right, 60);
  // "&&" draws as "&" and the mnemonic adds an underline below the baseline.
  c.clear(RGB(255, 255, 255));
  RECT a{0, 0, 200, 20};
  DrawTextA(c.dc(), "&Apply", -1, &a, DT_SINGLELINE);
  const int withLine = c.countNot(RGB(255, 255, 255));
  const RECT inkUnderlined = c.inkBox(RGB(255, 255, 255));
  c.clear(RGB(255, 255, 255));
  // DT_HIDEPREFIX still removes the ampersand but draws no underline, so the letters match and the
  // extra pixels are the line.
  DrawTextA(c.dc(), "&Apply", -1, &a, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_GT(withLine, c.countNot(RGB(255, 255, 255)));
  EXPECT_GE(inkUnderlined.bottom, c.inkBox(RGB(255, 255, 255)).bottom);
  RECT amp{0, 0, 200, 0}, one{0, 0, 200, 0};
  DrawTextA(c.dc(), "R&&D", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
  DrawTextA(c.dc(), "R&D", -1, &one, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(amp.right, one.right);
}

TEST_F(DrawTextDc, OpaqueTextOutFillsTheCellWithTheBackground) {
  SetBkMode(c.dc(), OPAQUE);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  TextOutA(c.dc(), 5, 5, "x", 1);
  SIZE sz;
  GetTextExtentPoint32A(c.dc(), "x", 1, &sz);
  EXPECT_EQ(c.at(5, 5), RGB(0, 0, 255));
  EXPECT_EQ(c.at(5 + sz.cx - 1, 5 + sz.cy - 1), RGB(0, 0, 255));
  EXPECT_EQ(c.at(5 + sz.cx, 5), RGB(255, 255, 255));
  // ETO_OPAQUE fills the whole rectangle even in transparent mode.
  SetBkMode(c.dc(), TRANSPARENT);
  RECT r{100, 0, 120, 10};
  // With no string only the rectangle is filled, using the blue still set above; its right and
  // bottom edges are excluded, so (119, 9) is the last pixel.
  ExtTextOutA(c.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
  EXPECT_EQ(c.at(119, 9), RGB(0, 0, 255));
}

}  // namespace
