/*
 * Tests the rectangle, point and size classes on integer coordinates. A rectangle includes its
 * left and top edges and excludes right and bottom, and the hit-testing, emptiness and
 * intersection cases follow from that. Most tests move one rectangle through a chain of changes,
 * each starting from the result of the last.
 */
#include <gtest/gtest.h>

#include "platform/afxcore/CRect.h"

namespace {

::testing::AssertionResult Is(const RECT& r, LONG l, LONG t, LONG rt, LONG b) {
  // Compares field by field, so a mismatch prints the actual rectangle.
  if (r.left == l && r.top == t && r.right == rt && r.bottom == b) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "{" << r.left << "," << r.top << "," << r.right << ","
                                       << r.bottom << "}";
}

TEST(CRect, MeasuresAndCorners) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(100, r.Width());
  EXPECT_EQ(50, r.Height());
  EXPECT_EQ(CSize(100, 50), r.Size());
  EXPECT_EQ(CPoint(10, 20), r.TopLeft());
  EXPECT_EQ(CPoint(110, 70), r.BottomRight());
  // The middle of each axis: (10 + 110) / 2 = 60 and (20 + 70) / 2 = 45.
  EXPECT_EQ(CPoint(60, 45), r.CenterPoint());
  r.TopLeft() = CPoint(0, 0);  // the corners are the rectangle's own fields
  r.BottomRight().Offset(1, 1);
  EXPECT_TRUE(Is(r, 0, 0, 111, 71));
  // The second argument is a size, not a corner: right is 1 + 3 and bottom 2 + 4.
  EXPECT_EQ(CRect(CPoint(1, 2), CSize(3, 4)), CRect(1, 2, 4, 6));
  // The conversion gives a pointer to the rectangle itself, so writing through it changes r.
  LPRECT p = r;
  p->left = 5;
  EXPECT_EQ(5, r.left);
}

TEST(CRect, EmptyNullAndHitTesting) {
  struct Case {
    CRect r;
    bool empty, null;
  };
  // Empty means no positive width or height, which includes the reversed {9,0,1,4}. Null means all
  // four fields are zero, so {5,5,5,9} is empty but not null.
  const Case cases[] = {{CRect(), true, true},          {CRect(0, 0, 1, 1), false, false},
                        {CRect(5, 5, 5, 9), true, false}, {CRect(9, 0, 1, 4), true, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.empty, c.r.IsRectEmpty() != FALSE);
    EXPECT_EQ(c.null, c.r.IsRectNull() != FALSE);
  }
  CRect r(0, 0, 10, 10);
  EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
  EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
  EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));  // right and bottom edges are outside
  EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
  EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(CRect, MovingAndResizing) {
  CRect r(0, 0, 10, 10);
  r.OffsetRect(5, -5);
  EXPECT_TRUE(Is(r, 5, -5, 15, 5));
  r.OffsetRect(CSize(-5, 5));
  r.InflateRect(2, 3);
  // Inflating moves each edge outwards, so the width grows by twice the argument: 10 + 2 * 2 = 14.
  EXPECT_TRUE(Is(r, -2, -3, 12, 13));
  r.DeflateRect(2, 3);
  EXPECT_TRUE(Is(r, 0, 0, 10, 10));
  // Four arguments are separate margins for left, top, right and bottom.
  r.InflateRect(1, 2, 3, 4);
  EXPECT_TRUE(Is(r, -1, -2, 13, 14));
  RECT edges{1, 2, 3, 4};
  r.DeflateRect(&edges);
  EXPECT_TRUE(Is(r, 0, 0, 10, 10));
  // Moves the top left corner and keeps the 10 by 10 size.
  r.MoveToXY(100, 200);
  EXPECT_TRUE(Is(r, 100, 200, 110, 210));
  r.SetRect(30, 40, 10, 20);
  // Swaps left with right and top with bottom where they are reversed.
  r.NormalizeRect();
  EXPECT_TRUE(Is(r, 10, 20, 30, 40));
  r += CPoint(1, 1);
  EXPECT_TRUE(Is(r, 11, 21, 31, 41));
  r -= CSize(1, 1);
  EXPECT_TRUE(Is(r, 10, 20, 30, 40));
  EXPECT_TRUE(Is(r + CPoint(5, 5), 15, 25, 35, 45));
  r.SetRectEmpty();
  EXPECT_TRUE(r.IsRectNull());
}

TEST(CRect, IntersectAndUnion) {
  struct Case {
    CRect a, b;
    BOOL intersects;
    CRect intersection;
    CRect unionRect;
  };
  const Case cases[] = {
      {CRect(0, 0, 10, 10), CRect(5, 5, 15, 15), TRUE, CRect(5, 5, 10, 10), CRect(0, 0, 15, 15)},
      {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), FALSE, CRect(), CRect(0, 0, 20, 10)},  // touching
      {CRect(0, 0, 10, 10), CRect(20, 20, 30, 30), FALSE, CRect(), CRect(0, 0, 30, 30)},
      {CRect(0, 0, 10, 10), CRect(3, 3, 3, 8), FALSE, CRect(), CRect(0, 0, 10, 10)},    // empty b
      {CRect(5, 5, 5, 5), CRect(1, 1, 2, 2), FALSE, CRect(), CRect(1, 1, 2, 2)},        // empty a
  };
  for (const Case& c : cases) {
    // Starts with non-zero fields, so the cases without an intersection prove that the result is
    // cleared and not left as it was.
    CRect i(1, 2, 3, 4);
    EXPECT_EQ(c.intersects, i.IntersectRect(&c.a, &c.b));
    EXPECT_EQ(c.intersection, i);
    CRect u;
    // True in every row because at least one input has an area. An empty input is ignored:
    // {3,3,3,8} adds nothing, and {5,5,5,5} does not stretch the union out to 5.
    EXPECT_TRUE(u.UnionRect(&c.a, &c.b));
    EXPECT_EQ(c.unionRect, u);
    EXPECT_EQ(c.intersection, c.a & c.b);
    EXPECT_EQ(c.unionRect, c.a | c.b);
  }
  CRect u(7, 7, 8, 8);
  CRect e1, e2(4, 4, 4, 9);
  // With both inputs empty the union fails and zeroes the target, even though e2 has non-zero
  // fields.
  EXPECT_FALSE(u.UnionRect(&e1, &e2));
  EXPECT_TRUE(u.IsRectNull());
}

TEST(CPointAndCSize, Arithmetic) {
  CPoint p(3, 4);
  p += CSize(1, 1);
  EXPECT_EQ(CPoint(4, 5), p);
  p -= CPoint(4, 5);
  EXPECT_EQ(CPoint(0, 0), p);
  // The difference of two points is a size, and it may be negative: 5 - 3 = 2, 1 - 3 = -2.
  EXPECT_EQ(CSize(2, -2), CPoint(5, 1) - CPoint(3, 3));
  EXPECT_EQ(CPoint(-1, -2), -CPoint(1, 2));
  EXPECT_EQ(CPoint(6, 8), CPoint(5, 7) + CSize(1, 1));
  // coordinates packed in a message's lParam are signed 16-bit values
  EXPECT_EQ(CPoint(-2, 300), CPoint(MAKELPARAM(static_cast<WORD>(-2), 300)));
  CSize s(10, 20);
  s += CSize(1, 2);
  EXPECT_EQ(CSize(11, 22), s);
  EXPECT_EQ(CSize(-11, -22), -s);
  EXPECT_TRUE(CSize(1, 2) != CSize(2, 1));
}

}  // namespace
