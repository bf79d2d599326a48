/*
 * Checks how fonts are chosen, measured and rendered, partly through Win32 text calls and partly
 * on the Font and TextEngine classes below them. Windows face names must map to installed
 * families, and metrics must follow the meaning of a negative or positive height. The last two
 * tests deal with results that are kept for reuse: they go through a list of variants once, repeat
 * it backwards with newly built fonts, and require the same answers. A property left out of the
 * lookup would make two variants share a result, and the comparisons between variants would show
 * it.
 */
#include <cstring>
#include <iterator>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/TextEngine.h"
#include "platform/user/UserSeams.h"
#include "tests/gdi/GdiTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

// The sign of the height matters: negative asks for the character height, positive for the whole
// cell.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// A face name as a program asks for it, and the family that must stand in for it.
struct FaceCase {
  const char* face;
  const char* family;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.face; }

class FaceMappingTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceMappingTest, FaceResolvesToTheInstalledFamily) {
  LOGFONTA lf{};
  lf.lfHeight = -11;
  // The structure is zeroed and at most LF_FACESIZE - 1 characters are copied, so the name stays
  // terminated even if it is cut.
  std::strncpy(lf.lfFaceName, GetParam().face, LF_FACESIZE - 1);
  plat::gdi::Font font(lf);
  EXPECT_EQ(font.family(), GetParam().family);
  // fontconfig really has it: no silent fallback to another face.
  EXPECT_EQ(plat::gdi::TextEngine::get().resolvedFamily(font), GetParam().family);
}

// The lower-case "arial" shows that matching ignores case, and the unknown name shows the default
// family.
INSTANTIATE_TEST_SUITE_P(Faces, FaceMappingTest,
                         ::testing::Values(FaceCase{"MS Shell Dlg", "Liberation Sans"},
                                           FaceCase{"MS Sans Serif", "Liberation Sans"},
                                           FaceCase{"Tahoma", "Liberation Sans"},
                                           FaceCase{"arial", "Liberation Sans"},
                                           FaceCase{"Trebuchet MS", "Liberation Sans"},
                                           FaceCase{"Verdana", "DejaVu Sans"},
                                           FaceCase{"Courier New", "Liberation Mono"},
                                           FaceCase{"Times New Roman", "Liberation Serif"},
                                           FaceCase{"No Such Face", "Liberation Sans"}),
    testsupport::PrintedCaseName());

TEST(FontMetrics, DialogFontHasTheClassicDialogUnits) {
  // 8 pt at 96 dpi.
  const plat::FontMetrics m = plat::DialogFontMetrics("MS Shell Dlg", 8, FW_NORMAL);
  // Dialog layouts are scaled by these two numbers: 4 horizontal units make one average width and
  // 8 vertical units one height. At 6 x 13, a control 50 units wide takes 50 * 6 / 4 = 75 pixels,
  // so a change here would resize dialogs.
  EXPECT_EQ(m.avgCharWidth, 6);
  EXPECT_EQ(m.height, 13);
  const plat::FontMetrics big = plat::DialogFontMetrics("MS Shell Dlg", 16, FW_NORMAL);
  EXPECT_GT(big.avgCharWidth, m.avgCharWidth);
  EXPECT_GT(big.height, m.height);
}

TEST(FontMetrics, TextMetricsAreConsistentAndNegativeHeightIsTheCharacterHeight) {
  Canvas c(10, 10);
  HFONT f = MakeFont("Arial", -20);
  HGDIOBJ old = SelectObject(c.dc(), f);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(c.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The height without internal leading is the character height, which is what -20 asked for.
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
  SIZE sz{};
  ASSERT_TRUE(GetTextExtentPoint32A(c.dc(), "Hello", 5, &sz));
  // The extent's height is that of the font, not of the letters in the string.
  EXPECT_EQ(sz.cy, tm.tmHeight);
  SIZE longer{};
  GetTextExtentPoint32A(c.dc(), "Hello, world", 12, &longer);
  EXPECT_GT(longer.cx, sz.cx);
  SelectObject(c.dc(), old);
  DeleteObject(f);

  // A positive height asks for the cell instead.
  HFONT cell = MakeFont("Arial", 20);
  old = SelectObject(c.dc(), cell);
  GetTextMetricsA(c.dc(), &tm);
  // Scaling a font to a cell height involves rounding, so one pixel either way is accepted.
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  SelectObject(c.dc(), old);
  DeleteObject(cell);
}

TEST(FontMetrics, BoldIsWiderAndTheSameTextGivesTheSamePixels) {
  Canvas a(80, 20), b(80, 20);
  HFONT normal = MakeFont("MS Shell Dlg", -11);
  HFONT bold = MakeFont("MS Shell Dlg", -11, FW_BOLD);
  SelectObject(a.dc(), normal);
  SelectObject(b.dc(), normal);
  TextOutA(b.dc(), 2, 2, "Signal 54%", 10);
  TextOutA(a.dc(), 2, 2, "Signal 54%", 10);
  // ASSERT stops at the first differing pixel, so a mismatch does not print up to 1600 failures.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(a.at(x, y), b.at(x, y)) << x << "," << y;
  SIZE n{}, w{};
  GetTextExtentPoint32A(a.dc(), "Connected", 9, &n);
  SelectObject(a.dc(), bold);
  GetTextExtentPoint32A(a.dc(), "Connected", 9, &w);
  EXPECT_GT(w.cx, n.cx);
  // Both canvases still hold one of the test's fonts, so stock fonts are selected before the two
  // are deleted.
  SelectObject(a.dc(), GetStockObject(SYSTEM_FONT));
  SelectObject(b.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(normal);
  DeleteObject(bold);
}

// One variant of a font. The cases below differ from one another in face, size, weight, italic,
// underline or the sign of the height.
struct MetricsCase {
  const char* name;
  const char* face;
  int height;
  int weight;
  BYTE italic;
  BYTE underline;
};

TEST(FontMetrics, EachFontKeepsItsOwnMetrics) {
  // Metrics are measured once per font and kept; every property that changes them must tell
  // the fonts apart, in whatever order they are first measured.
  const MetricsCase cases[] = {{"Tahoma11", "Tahoma", -11, FW_NORMAL, 0, 0},       {"Tahoma24Bold", "Tahoma", -24, FW_BOLD, 0, 0},
                               {"Tahoma12", "Tahoma", -12, FW_NORMAL, 0, 0},       {"Tahoma11Italic", "Tahoma", -11, FW_NORMAL, 1, 0},
                               {"Tahoma11Under", "Tahoma", -11, FW_NORMAL, 0, 1},  {"Courier11", "Courier New", -11, FW_NORMAL, 0, 0},
                               {"TahomaCell16", "Tahoma", 16, FW_NORMAL, 0, 0},    {"Tahoma24", "Tahoma", -24, FW_NORMAL, 0, 0}};
  // Builds a new Font on each call, so matching results in the second pass cannot come from values
  // stored in a reused object.
  auto measure = [](const MetricsCase& c) {
    LOGFONTA lf{};
    lf.lfHeight = c.height;
    lf.lfWeight = c.weight;
    lf.lfItalic = c.italic;
    lf.lfUnderline = c.underline;
    std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    plat::gdi::Font font(lf);
    return font.metrics();
  };
  std::vector<plat::gdi::FontMetricsPx> first;
  for (const MetricsCase& c : cases) first.push_back(measure(c));
  // Counts from the last case down to 0; testing before the decrement keeps the unsigned index
  // from wrapping. The reverse order means a result cannot depend on which font was measured just
  // before.
  for (size_t i = std::size(cases); i-- > 0;) {
    const plat::gdi::FontMetricsPx again = measure(cases[i]);
    EXPECT_EQ(again.height, first[i].height) << cases[i].name;
    EXPECT_EQ(again.aveCharWidth, first[i].aveCharWidth) << cases[i].name;
    EXPECT_EQ(again.maxCharWidth, first[i].maxCharWidth) << cases[i].name;
    EXPECT_EQ(again.fixedPitch, first[i].fixedPitch) << cases[i].name;
  }
  // Cases 1 and 7 are both Tahoma at -24 and differ only in weight. Either width may show it, so
  // one difference is enough.
  EXPECT_TRUE(first[1].aveCharWidth != first[7].aveCharWidth || first[1].maxCharWidth != first[7].maxCharWidth)
      << "bold measured as the regular weight";
  EXPECT_GT(first[2].height, first[0].height) << "larger";
  // Case 2 asks for -12, and the em height must be exactly that.
  EXPECT_EQ(first[2].emHeight, 12);
  EXPECT_TRUE(first[5].fixedPitch);
  EXPECT_FALSE(first[0].fixedPitch);
  EXPECT_NEAR(first[6].height, 16, 1) << "a positive height is the cell";
}

TEST(TextPixels, EachTextKeepsItsOwnPixels) {
  // Rendered texts are kept and drawn again from what was kept: every property that changes
  // the pixels must tell two texts apart, in whatever order they are first drawn.
  struct TextCase {
    const char* name;
    int weight;
    BYTE underline;
    BYTE strikeOut;
    const char32_t* text;
    // Ranges of marked characters, with the end left out: {0, 1} is the first letter and {3, 4}
    // the last of four.
    std::vector<std::pair<int, int>> marked;
  };
  const TextCase cases[] = {{"Plain", FW_NORMAL, 0, 0, U"File", {}},
                            {"FirstLetterMarked", FW_NORMAL, 0, 0, U"File", {{0, 1}}},
                            {"LastLetterMarked", FW_NORMAL, 0, 0, U"File", {{3, 4}}},
                            {"UnderlinedFont", FW_NORMAL, 1, 0, U"File", {}},
                            {"StruckOutFont", FW_NORMAL, 0, 1, U"File", {}},
                            {"Bold", FW_BOLD, 0, 0, U"File", {}},
                            {"OtherLetters", FW_NORMAL, 0, 0, U"Fiel", {}}};
  auto draw = [](const TextCase& c) {
    LOGFONTA lf{};
    lf.lfHeight = -11;
    lf.lfWeight = c.weight;
    lf.lfUnderline = c.underline;
    lf.lfStrikeOut = c.strikeOut;
    std::strncpy(lf.lfFaceName, "Tahoma", LF_FACESIZE - 1);
    plat::gdi::Font font(lf);
    // All cases go through the one shared engine, so texts kept from earlier cases are there to be
    // confused with later ones.
    return plat::gdi::TextEngine::get().render(font, c.text, c.marked);
  };
  // The horizontal origin is compared as well as size and coverage, since equal pixels placed
  // elsewhere would be a different result.
  auto same = [](const plat::gdi::Coverage& a, const plat::gdi::Coverage& b) {
    return a.width == b.width && a.height == b.height && a.originX == b.originX && a.alpha == b.alpha;
  };
  std::vector<plat::gdi::Coverage> first;
  for (const TextCase& c : cases) first.push_back(draw(c));
  for (size_t i = std::size(cases); i-- > 0;) EXPECT_TRUE(same(draw(cases[i]), first[i])) << cases[i].name;
  // Each variant must differ from the plain text. "Fiel" has the same letters and length as
  // "File", so telling them apart takes the order of the letters.
  for (size_t i = 1; i < std::size(cases); ++i) EXPECT_FALSE(same(first[i], first[0])) << cases[i].name;
  // The loop above compares only with the plain text. These two differ just in where the mark
  // lies, so they need a check of their own.
  EXPECT_FALSE(same(first[1], first[2])) << "the marked letter";
}

}  // namespace
