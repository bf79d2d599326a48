/*
 * Checks fills, frames, edges, gradients, lines and shapes by drawing on a small canvas and
 * reading its pixels back. Two rules run through the tests: rectangles leave out their right and
 * bottom edges, and drawing touches no pixels beyond those asked for. Edges are run from a table
 * of cases that names the system colour expected on each side of each layer. The other tests set
 * up their own canvas and count or sample pixels against its background.
 */
#include <ostream>
#include <vector>

#include "platform/user/User.h"
#include "tests/gdi/GdiTestSupport.h"

namespace {

// The colour a canvas starts with when none is given, so any pixel that differs from it has been
// drawn.
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(FillRect, CoversLeftTopAndLeavesRightBottomOut) {
  Canvas c(8, 8);
  RECT r{2, 2, 5, 6};
  HBRUSH b = CreateSolidBrush(RGB(1, 2, 3));
  ASSERT_TRUE(FillRect(c.dc(), &r, b));
  EXPECT_EQ(c.inkBox(kWhite).left, 2);
  EXPECT_EQ(c.inkBox(kWhite).right, 5);
  EXPECT_EQ(c.inkBox(kWhite).bottom, 6);
  // Columns 2 to 4 and rows 2 to 5 are filled, which makes 3 x 4 = 12 pixels.
  EXPECT_EQ(c.countNot(kWhite), 3 * 4);
  // A system colour index + 1 stands for its brush.
  RECT one{0, 0, 1, 1};
  FillRect(c.dc(), &one, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
  EXPECT_EQ(c.at(0, 0), GetSysColor(COLOR_HIGHLIGHT));
  DeleteObject(b);
}

TEST(FrameRect, DrawsOnePixelInsideTheRectangle) {
  Canvas c(8, 8);
  RECT r{1, 1, 6, 5};
  HBRUSH b = CreateSolidBrush(RGB(9, 9, 9));
  FrameRect(c.dc(), &r, b);
  EXPECT_EQ(c.at(1, 1), RGB(9, 9, 9));
  EXPECT_EQ(c.at(5, 4), RGB(9, 9, 9));
  EXPECT_EQ(c.at(2, 2), kWhite);
  EXPECT_EQ(c.at(6, 5), kWhite);
  // The rectangle is 5 wide and 4 high: two rows of 5, plus two sides of 2 once the corners are
  // counted, give 14 pixels.
  EXPECT_EQ(c.countNot(kWhite), 2 * 5 + 2 * 2);
  DeleteObject(b);
}

// One DrawEdge call and the colours expected from it, for the outer and inner layer, each split
// into top-left and bottom-right.
struct EdgeCase {
  const char* name;
  UINT edge;
  UINT flags;
  int outerTL, outerBR, innerTL, innerBR;  // system colours, -1: not drawn
};
// GoogleTest finds this overload by argument lookup and prints a failing case by its name instead
// of its raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class DrawEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(DrawEdgeTest, LayersUseTheirColoursAndBottomRightOwnsTheCorners) {
  const EdgeCase& e = GetParam();
  Canvas c(10, 10, RGB(1, 1, 1));
  RECT r{0, 0, 10, 10};
  ASSERT_TRUE(DrawEdge(c.dc(), &r, e.edge, e.flags));
  // An index of -1 maps to the canvas background, so a layer that is not drawn is checked as
  // untouched pixels.
  auto color = [](int idx) { return idx < 0 ? RGB(1, 1, 1) : GetSysColor(idx); };
  EXPECT_EQ(c.at(3, 0), color(e.outerTL)) << e.name;   // top
  EXPECT_EQ(c.at(0, 3), color(e.outerTL)) << e.name;   // left
  EXPECT_EQ(c.at(3, 9), color(e.outerBR)) << e.name;   // bottom
  EXPECT_EQ(c.at(9, 3), color(e.outerBR)) << e.name;   // right
  EXPECT_EQ(c.at(9, 0), color(e.outerBR)) << e.name;   // top-right corner
  EXPECT_EQ(c.at(0, 9), color(e.outerBR)) << e.name;   // bottom-left corner
  EXPECT_EQ(c.at(3, 1), color(e.innerTL)) << e.name;
  EXPECT_EQ(c.at(1, 3), color(e.innerTL)) << e.name;
  EXPECT_EQ(c.at(3, 8), color(e.innerBR)) << e.name;
  EXPECT_EQ(c.at(8, 3), color(e.innerBR)) << e.name;
  // No case in the table asks for BF_MIDDLE, so the area inside both layers must keep the
  // background.
  EXPECT_EQ(c.at(4, 4), RGB(1, 1, 1)) << e.name;
  if (e.flags & BF_ADJUST) {
    // BF_ADJUST shrinks the rectangle by one pixel for each layer present. The sunken edge has
    // both, so left becomes 2 and bottom 8; the outer edge alone gives 1 and 9.
    const int layers = (e.edge & BDR_OUTER ? 1 : 0) + (e.edge & BDR_INNER ? 1 : 0);
    EXPECT_EQ(r.left, layers);
    EXPECT_EQ(r.bottom, 10 - layers);
  }
}

// The flat and mono cases reuse the sunken and raised edges to show that those flags replace the
// usual colours with one per layer. The names become parts of test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Edges, DrawEdgeTest,
    ::testing::Values(
        EdgeCase{"raised", EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        EdgeCase{"sunken", EDGE_SUNKEN, BF_RECT | BF_ADJUST, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        EdgeCase{"etched", EDGE_ETCHED, BF_RECT, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        EdgeCase{"outer", BDR_RAISEDOUTER, BF_RECT | BF_ADJUST, COLOR_3DLIGHT, COLOR_3DDKSHADOW, -1, -1},
        EdgeCase{"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT, COLOR_3DSHADOW, COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DFACE},
        EdgeCase{"mono", EDGE_RAISED, BF_RECT | BF_MONO, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOW, COLOR_WINDOW}),
    [](const ::testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

TEST(DrawEdge, OnlyTheAskedSidesAndTheMiddle) {
  Canvas c(6, 6, RGB(1, 1, 1));
  RECT r{0, 0, 6, 6};
  DrawEdge(c.dc(), &r, BDR_RAISEDINNER, BF_BOTTOM | BF_MIDDLE);
  // Only the bottom line is an edge; the middle fills everything above it.
  EXPECT_EQ(c.at(2, 5), GetSysColor(COLOR_3DSHADOW));
  // With no right edge asked for, the middle reaches the last column; only row 5 is kept for the
  // bottom line.
  EXPECT_EQ(c.at(5, 4), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(c.at(2, 0), GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(c.at(0, 2), GetSysColor(COLOR_3DFACE));
}

TEST(DrawFocusRect, DotsEveryOtherPixelAndUndoesItself) {
  Canvas c(8, 6, RGB(0x10, 0x20, 0x30));
  RECT r{1, 1, 7, 5};
  ASSERT_TRUE(DrawFocusRect(c.dc(), &r));
  // Each channel inverted: 0xFF - 0x10 = 0xEF, 0xFF - 0x20 = 0xDF, 0xFF - 0x30 = 0xCF.
  const COLORREF inv = RGB(0xEF, 0xDF, 0xCF);
  EXPECT_EQ(c.at(1, 1), inv);
  EXPECT_EQ(c.at(2, 1), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(c.at(3, 1), inv);
  EXPECT_EQ(c.at(1, 2), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(c.at(1, 3), inv);
  EXPECT_EQ(c.at(3, 3), RGB(0x10, 0x20, 0x30));  // inside stays
  EXPECT_EQ(c.at(0, 0), RGB(0x10, 0x20, 0x30));
  // A second call inverts the same dots again, which restores the background without anything
  // having been saved.
  DrawFocusRect(c.dc(), &r);
  EXPECT_EQ(c.countNot(RGB(0x10, 0x20, 0x30)), 0);
}

TEST(GradientFill, EndColoursLandOnTheFirstAndLastPixels) {
  for (ULONG mode : {static_cast<ULONG>(GRADIENT_FILL_RECT_H), static_cast<ULONG>(GRADIENT_FILL_RECT_V)}) {
    Canvas c(20, 20);
    // Vertex colours have 16 bits per channel and the high byte is what shows: 0xFF00 gives 255,
    // 0x8000 gives 128 and 0x2000 gives 32. The end vertex at 20 is exclusive, so its colour
    // belongs on pixel 19.
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0x0000, 0x8000, 0}, {20, 20, 0x0000, 0xFF00, 0x2000, 0}};
    GRADIENT_RECT g{0, 1};
    ASSERT_TRUE(GradientFill(c.dc(), v, 2, &g, 1, mode));
    EXPECT_EQ(c.at(0, 0), RGB(255, 0, 128));
    EXPECT_EQ(c.at(19, 19), RGB(0, 255, 32));
    // A horizontal gradient changes with x alone, so the top-right corner has the end colour and
    // the bottom-left the start colour. In a vertical one the top-right still has the start
    // colour.
    if (mode == GRADIENT_FILL_RECT_H) {
      EXPECT_EQ(c.at(19, 0), RGB(0, 255, 32));
      EXPECT_EQ(c.at(0, 19), RGB(255, 0, 128));
    } else {
      EXPECT_EQ(c.at(19, 0), RGB(255, 0, 128));
    }
    // Halfway, red has fallen from 255 to about 127; the bounds leave room for rounding.
    const COLORREF mid = c.at(10, 10);
    EXPECT_GT(GetRValue(mid), 100);
    EXPECT_LT(GetRValue(mid), 155);
  }
}

TEST(Lines, LineToLeavesOutTheLastPointAndDashesHaveGaps) {
  Canvas c(30, 3);
  MoveToEx(c.dc(), 0, 1, nullptr);
  LineTo(c.dc(), 5, 1);
  EXPECT_EQ(c.at(4, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.at(5, 1), kWhite);
  POINT pos;
  // The current position does move to the end point, although that pixel is not drawn, so a
  // following LineTo would start there.
  GetCurrentPositionEx(c.dc(), &pos);
  EXPECT_EQ(pos.x, 5);
  c.clear(kWhite);
  HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
  HGDIOBJ old = SelectObject(c.dc(), dot);
  // In opaque mode the gaps of a styled pen are filled with the background colour; transparent
  // leaves them alone.
  SetBkMode(c.dc(), TRANSPARENT);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 12, 0);
  SelectObject(c.dc(), old);
  DeleteObject(dot);
  std::vector<int> row;
  for (int x = 0; x < 12; ++x) row.push_back(c.at(x, 0) == RGB(0, 0, 0));
  // The dotted pen draws 3 pixels and skips 3, so 12 pixels show the pattern exactly twice.
  EXPECT_EQ(row, (std::vector<int>{1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0}));
}

TEST(Shapes, RectangleFramesWithThePenAndFillsWithTheBrush) {
  Canvas c(8, 8);
  HBRUSH b = CreateSolidBrush(RGB(0, 200, 0));
  HGDIOBJ old = SelectObject(c.dc(), b);
  // The right and bottom at 6 are exclusive, so the default black pen runs along columns and rows
  // 1 and 5 and the brush fills 2 to 4.
  Rectangle(c.dc(), 1, 1, 6, 6);
  EXPECT_EQ(c.at(1, 1), RGB(0, 0, 0));
  EXPECT_EQ(c.at(5, 5), RGB(0, 0, 0));
  EXPECT_EQ(c.at(3, 3), RGB(0, 200, 0));
  EXPECT_EQ(c.at(6, 6), kWhite);
  // Without a pen the filled area is one pixel smaller.
  c.clear(kWhite);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 1, 1, 6, 6);
  // The fill ends at column 4, so the exclusive right side of the ink is 5, where the outlined
  // rectangle reached 6.
  EXPECT_EQ(c.inkBox(kWhite).right, 5);
  // The black pen has to come back before the ellipse, whose outline is checked at its leftmost
  // point (0, 4).
  SelectObject(c.dc(), GetStockObject(BLACK_PEN));
  c.clear(kWhite);
  Ellipse(c.dc(), 0, 0, 8, 8);
  EXPECT_EQ(c.at(0, 0), kWhite);
  EXPECT_EQ(c.at(4, 4), RGB(0, 200, 0));
  EXPECT_EQ(c.at(0, 4), RGB(0, 0, 0));
  SelectObject(c.dc(), old);
  DeleteObject(b);
}

}  // namespace
