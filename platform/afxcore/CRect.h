// The framework's rectangle: a RECT whose right and bottom edges lie outside it, as the
// platform's rectangle functions define.
#pragma once

#include "platform/afxcore/CPoint.h"
#include "platform/afxcore/CSize.h"
#include "platform/base/WinTypes.h"

// Adds no data to RECT and does not keep the edges in order: they may be inverted by a
// constructor, a setter or a large deflation, and stay so until NormalizeRect is called.
class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& srcRect) : RECT(srcRect) {}  // NOLINT
  explicit CRect(LPCRECT lpSrcRect) : RECT(lpSrcRect != nullptr ? *lpSrcRect : RECT{0, 0, 0, 0}) {}
  // The size is added to the corner: point (10, 20) with size (30, 40) gives the edges 10, 20, 40,
  // 60.
  CRect(POINT point, SIZE size) : RECT{point.x, point.y, point.x + size.cx, point.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // Negative when the edges are inverted.
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  // The corners are the rectangle's own storage, so they can be changed through the result.
  CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
  // Views right and bottom as the x and y of a point, which needs the two members to lie next to
  // each other in RECT, in that order.
  CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
  const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
  const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
  // Integer division drops the half toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Gives out this object itself, so a function that fills an LPRECT writes straight into the
  // rectangle.
  operator LPRECT() { return this; }               // NOLINT(google-explicit-constructor)
  operator LPCRECT() const { return this; }        // NOLINT(google-explicit-constructor)

  // Tests for no area, whereas IsRectNull wants all four edges zero: (5, 5, 5, 9) is empty but not
  // null.
  BOOL IsRectEmpty() const { return (Width() <= 0 || Height() <= 0) ? TRUE : FALSE; }
  BOOL IsRectNull() const { return (left == 0 && top == 0 && right == 0 && bottom == 0) ? TRUE : FALSE; }
  BOOL PtInRect(POINT point) const;
  BOOL EqualRect(LPCRECT lpRect) const;

  void SetRect(int x1, int y1, int x2, int y2);
  void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(LPCRECT lpSrcRect);

  void OffsetRect(int x, int y);
  void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
  void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
  void MoveToX(int x);
  void MoveToY(int y);
  void MoveToXY(int x, int y);
  void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }

  // Each amount applies to both opposite sides, so a width of 10 inflated by x = 2 becomes 14.
  void InflateRect(int x, int y) { InflateRect(x, y, x, y); }
  void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
  void InflateRect(LPCRECT lpRect);
  void InflateRect(int l, int t, int r, int b);
  void DeflateRect(int x, int y) { DeflateRect(x, y, x, y); }
  void DeflateRect(SIZE size) { DeflateRect(size.cx, size.cy); }
  void DeflateRect(LPCRECT lpRect);
  // Every deflation ends here as an inflation by the negated amounts.
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  // Swaps left with right and top with bottom where they are out of order.
  void NormalizeRect();

  // As the platform's IntersectRect and UnionRect: an empty result is all zeros and FALSE.
  BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2);
  // The result is the smallest rectangle around both, so it can cover area that lies in neither.
  BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2);

  CRect& operator=(const RECT& srcRect);
  bool operator==(const RECT& rect) const { return EqualRect(&rect) != FALSE; }
  bool operator!=(const RECT& rect) const { return !(*this == rect); }
  void operator+=(POINT point) { OffsetRect(point); }
  void operator+=(SIZE size) { OffsetRect(size); }
  // With a rectangle pointer, += and -= do not move: the four members are read as separate amounts
  // by which each side grows or shrinks.
  void operator+=(LPCRECT lpRect) { InflateRect(lpRect); }
  void operator-=(POINT point) { OffsetRect(-point.x, -point.y); }
  void operator-=(SIZE size) { OffsetRect(-size.cx, -size.cy); }
  void operator-=(LPCRECT lpRect) { DeflateRect(lpRect); }
  void operator&=(const RECT& rect);
  void operator|=(const RECT& rect);
  CRect operator+(POINT point) const;
  CRect operator-(POINT point) const;
  CRect operator+(SIZE size) const;
  CRect operator-(SIZE size) const;
  CRect operator&(const RECT& rect) const;
  CRect operator|(const RECT& rect) const;
};
