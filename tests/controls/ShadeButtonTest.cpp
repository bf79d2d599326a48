// The shaded faces: palettes, the blends toward the hover and selected colours, the fill of
// the effects, and the generator the noise comes from.
#include <gtest/gtest.h>

#include "controls/CShadeButtonST.h"
#include "platform/kits/PlatRand.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// Each channel is weighted in whole numbers and cut once, after the sum: 255 toward 160 at 10
// percent is (1600 + 22950) / 100 = 245. Cutting each product on its own could come out one lower.
COLORREF Blend(COLORREF base, COLORREF toward, int percent) {
  auto mix = [percent](int t, int e) { return (t * percent + e * (100 - percent)) / 100; };
  return RGB(mix(GetRValue(toward), GetRValue(base)), mix(GetGValue(toward), GetGValue(base)),
             mix(GetBValue(toward), GetBValue(base)));
}

// These are the first values of the Microsoft C runtime's rand after srand(1). Seeding again must
// restart the sequence, which is what makes the noise in a face repeatable.
TEST(PlatRand, MatchesTheRuntimeSequence) {
  plat::srand(1);
  const int first[] = {41, 18467, 6334, 26500, 19169};
  for (int v : first) EXPECT_EQ(plat::rand(), v);
  plat::srand(1);
  EXPECT_EQ(plat::rand(), 41);
  for (int i = 0; i < 10000; ++i) {
    const int r = plat::rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, plat::kRandMax);
  }
}

TEST(ShadeFaces, EffectZeroIsTheHighlightColourAndTheBarBlends) {
  CCeXDib normal, hover, selected;
  CShadeButtonST::BuildFaces(60, 30, 0, 33, 10, 0, 0, 0xE68CA0, 0xA01E3C, &normal, &hover, &selected);
  ASSERT_TRUE(normal.IsValid());
  const COLORREF light = ::GetSysColor(COLOR_BTNHILIGHT);
  for (int y : {0, 15, 29})
    for (int x : {0, 30, 59}) {
      // Granularity 33 is passed, yet the index is exactly 255: effect 0 adds no noise.
      EXPECT_EQ(normal.GetPixelIndex(x, y), 255);
      EXPECT_EQ(normal.GetPixelColor(x, y), light);
      // The colours passed to BuildFaces are COLORREFs with red in the low byte, so 0xE68CA0 is
      // RGB(160, 140, 230).
      EXPECT_EQ(hover.GetPixelColor(x, y), Blend(light, RGB(160, 140, 230), 10));
      EXPECT_EQ(selected.GetPixelColor(x, y), Blend(light, RGB(60, 30, 160), 10));
    }
  // Index 0 is the shadow colour, 128 next to the face, before any blending.
  EXPECT_EQ(RGB(normal.GetPaletteIndex(0).rgbRed, normal.GetPaletteIndex(0).rgbGreen,
                normal.GetPaletteIndex(0).rgbBlue),
            ::GetSysColor(COLOR_BTNSHADOW));
}

// With granularity 8 the shade spans 239 steps, 255 less 8 at each end, so noise cannot push an
// index outside 0 to 255. For 24 rows the top value is 8 + 239 * 23 / 24 = 237, and indexes from
// 229 to 245 pass.
TEST(ShadeFaces, HorizontalShadeRunsDarkBottomToLightTop) {
  CCeXDib normal, hover, selected;
  plat::srand(7);
  const int W = 50, H = 24;
  CShadeButtonST::BuildFaces(W, H, 2, 8, 10, 0, 0, 0, 0, &normal, &hover, &selected);
  // Noise is within -8..+8 around the row's value; the bottom row is 8, the top 8 + 239*(H-1)/H.
  for (int x = 0; x < W; ++x) {
    const int bottom = normal.GetPixelIndex(x, H - 1);
    const int top = normal.GetPixelIndex(x, 0);
    EXPECT_LE(std::abs(bottom - 8), 8) << x;
    EXPECT_LE(std::abs(top - (8 + 239 * (H - 1) / H)), 8) << x;
  }
}

TEST(ShadeFaces, GranularityZeroHasNoNoise) {
  CCeXDib normal, hover, selected;
  plat::srand(3);
  CShadeButtonST::BuildFaces(40, 20, 2, 0, 10, 0, 0, 0, 0, &normal, &hover, &selected);
  for (int y = 0; y < 20; ++y) {
    // Without noise the full 255 steps are used. Row 10 is 255 * 9 / 20 = 114.75, cut to 114, and
    // the check also accepts 115 so that either rounding passes.
    const int expected = (255 * (19 - y)) / 20;  // row i counted from the bottom
    for (int x = 0; x < 40; ++x) {
      const int got = normal.GetPixelIndex(x, y);
      EXPECT_TRUE(got == expected || got == expected + 1) << x << "," << y;
    }
  }
}

TEST(ShadeFaces, EveryEffectBuildsOnTinyButtonsWithoutFailing) {
  for (UINT effect = 0; effect <= 9; ++effect) {
    for (auto size : {std::pair{1, 1}, std::pair{5, 1}, std::pair{3, 40}, std::pair{80, 24}}) {
      // Fresh bitmaps on each pass, so a valid face cannot be left over from the size before.
      CCeXDib normal, hover, selected;
      CShadeButtonST::BuildFaces(size.first, size.second, effect, 8, 40, 5, 0, 0xB4B4B4, 0x00FF00, &normal,
                                 &hover, &selected);
      EXPECT_TRUE(normal.IsValid());
      EXPECT_TRUE(hover.IsValid());
    }
  }
  CCeXDib normal, hover, selected;
  // A width of zero leaves the faces invalid instead of failing loudly, so code that uses them has
  // to ask IsValid first.
  CShadeButtonST::BuildFaces(0, 10, 2, 8, 10, 0, 0, 0, 0, &normal, &hover, &selected);
  EXPECT_FALSE(normal.IsValid());
  EXPECT_FALSE(hover.IsValid());
}

class ShadeButtonPaint : public controlstest::ControlsTest {};

TEST_F(ShadeButtonPaint, SelectedTabShowsTheSelectedFaceUntilHovered) {
  controlstest::CHostWnd host;
  ASSERT_TRUE(host.CreateHost());
  // Reaches the hover flag through a derived type, so the test needs no real mouse movement.
  struct Probe : CShadeButtonST {
    void Hover(BOOL on) { m_bMouseOnButton = on; }
  } tab;
  ASSERT_TRUE(tab.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &host, 700));
  tab.BuildShadeBitmaps(0, 8, 40, 5, 0, 0xB4B4B4, 0x00FF00);
  tab.m_bSelected = 1;
  controlstest::MemorySurface surface(40, 20);
  DRAWITEMSTRUCT dis{ODT_BUTTON, 700, 0, ODA_DRAWENTIRE, 0, tab.m_hWnd, surface.dc(), {0, 0, 40, 20}, 0};
  tab.DrawItem(&dis);
  EXPECT_EQ(surface.at(20, 10), tab.SelectedFace().GetPixelColor(20, 10));
  // The selected flag stays set here: hover must win over selection, and the normal face returns
  // only once both are cleared.
  tab.Hover(TRUE);
  tab.DrawItem(&dis);
  EXPECT_EQ(surface.at(20, 10), tab.HoverFace().GetPixelColor(20, 10));
  tab.Hover(FALSE);
  tab.m_bSelected = 0;
  tab.DrawItem(&dis);
  EXPECT_EQ(surface.at(20, 10), tab.NormalFace().GetPixelColor(20, 10));
  tab.DestroyWindow();
  host.DestroyWindow();
}

}  // namespace
