// The framework's point: a POINT with offsets and arithmetic.
#pragma once

#include "platform/afxcore/CSize.h"
#include "platform/base/WinTypes.h"

// Adds functions but no data members, so it has the same layout as POINT. CRect depends on this
// when it hands out its corners as CPoint references into its own storage.
class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int initX, int initY) : POINT{initX, initY} {}
  CPoint(POINT initPt) : POINT(initPt) {}  // NOLINT
  explicit CPoint(SIZE initSize) : POINT{initSize.cx, initSize.cy} {}
  // Low word x, high word y, each sign-extended (the coordinates packed in a message).
  explicit CPoint(LPARAM dwPoint)
      : POINT{GET_X_LPARAM(dwPoint), GET_Y_LPARAM(dwPoint)} {}

  void Offset(int xOffset, int yOffset) {
    x += xOffset;
    y += yOffset;
  }
  void Offset(POINT point) { Offset(point.x, point.y); }
  void Offset(SIZE size) { Offset(size.cx, size.cy); }
  void SetPoint(int X, int Y) {
    x = X;
    y = Y;
  }

  // The operand is a plain POINT, so a CPoint can be compared with either type.
  bool operator==(POINT p) const { return x == p.x && y == p.y; }
  bool operator!=(POINT p) const { return !(*this == p); }
  void operator+=(SIZE s) { Offset(s); }
  void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
  void operator+=(POINT p) { Offset(p); }
  void operator-=(POINT p) { Offset(-p.x, -p.y); }
  CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  // The difference of two points is an extent, while a point less a SIZE is still a point: (10,
  // 10) - (4, 3) is the CSize (6, 7).
  CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
  CPoint operator-() const { return CPoint(-x, -y); }
};
