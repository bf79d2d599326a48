/*
 * Implements the edge arithmetic and the set operations of the rectangle on the four inherited
 * RECT members. The operators hold no arithmetic of their own: shifts go through OffsetRect, and &
 * and | through IntersectRect and UnionRect, which store their result in the object they are
 * called on. Null rectangle pointers are accepted throughout and either change nothing or count as
 * an empty rectangle.
 */
#include "platform/afxcore/CRect.h"

#include <algorithm>
#include <utility>

namespace {

// An inverted rectangle counts as empty too, so unordered edges must go through NormalizeRect
// before a set operation.
bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

BOOL CRect::PtInRect(POINT point) const {
  // Right and bottom are exclusive: (0, 0, 10, 10) holds (9, 9) but not (10, 9).
  return (point.x >= left && point.x < right && point.y >= top && point.y < bottom) ? TRUE : FALSE;
}

BOOL CRect::EqualRect(LPCRECT lpRect) const {
  if (lpRect == nullptr) return FALSE;
  return (left == lpRect->left && top == lpRect->top && right == lpRect->right &&
          bottom == lpRect->bottom)
             ? TRUE
             : FALSE;
}

void CRect::SetRect(int x1, int y1, int x2, int y2) {
  left = x1;
  top = y1;
  right = x2;
  bottom = y2;
}

void CRect::CopyRect(LPCRECT lpSrcRect) {
  // The cast selects RECT's own assignment; assigning a RECT to the CRect itself would call
  // operator=, which comes back here without end.
  if (lpSrcRect != nullptr) *static_cast<RECT*>(this) = *lpSrcRect;
}

void CRect::OffsetRect(int x, int y) {
  left += x;
  right += x;
  top += y;
  bottom += y;
}

void CRect::MoveToX(int x) {
  // Right goes first because Width() still needs the old left: moving 10..30 to 5 sets right to
  // 25, then left to 5.
  right = x + Width();
  left = x;
}

void CRect::MoveToY(int y) {
  bottom = y + Height();
  top = y;
}

void CRect::MoveToXY(int x, int y) {
  MoveToX(x);
  MoveToY(y);
}

void CRect::InflateRect(LPCRECT lpRect) {
  if (lpRect != nullptr) InflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::InflateRect(int l, int t, int r, int b) {
  // Nothing stops a negative amount from inverting the edges: (0, 0, 10, 10) inflated by -6
  // becomes (6, 6, 4, 4).
  left -= l;
  top -= t;
  right += r;
  bottom += b;
}

void CRect::DeflateRect(LPCRECT lpRect) {
  if (lpRect != nullptr) DeflateRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

void CRect::NormalizeRect() {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

BOOL CRect::IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  if (lpRect1 == nullptr || lpRect2 == nullptr) {
    SetRectEmpty();
    return FALSE;
  }
  // Built in a local, so either source may be this rectangle. Rectangles that only touch, such as
  // 0..10 and 10..20, give 10..10, which is empty.
  RECT r{std::max(lpRect1->left, lpRect2->left), std::max(lpRect1->top, lpRect2->top),
         std::min(lpRect1->right, lpRect2->right), std::min(lpRect1->bottom, lpRect2->bottom)};
  if (Empty(*lpRect1) || Empty(*lpRect2) || Empty(r)) {
    SetRectEmpty();
    return FALSE;
  }
  *static_cast<RECT*>(this) = r;
  return TRUE;
}

BOOL CRect::UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) {
  RECT a = lpRect1 != nullptr ? *lpRect1 : RECT{0, 0, 0, 0};
  RECT b = lpRect2 != nullptr ? *lpRect2 : RECT{0, 0, 0, 0};
  bool emptyA = Empty(a), emptyB = Empty(b);
  if (emptyA && emptyB) {
    SetRectEmpty();
    return FALSE;
  }
  // An empty side is left out of the minimum and maximum; otherwise an all-zero rectangle would
  // stretch the union to the origin.
  if (emptyA) {
    *static_cast<RECT*>(this) = b;
  } else if (emptyB) {
    *static_cast<RECT*>(this) = a;
  } else {
    SetRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom));
  }
  return TRUE;
}

CRect& CRect::operator=(const RECT& srcRect) {
  CopyRect(&srcRect);
  return *this;
}

void CRect::operator&=(const RECT& rect) {
  RECT self = *this;
  IntersectRect(&self, &rect);
}

void CRect::operator|=(const RECT& rect) {
  RECT self = *this;
  UnionRect(&self, &rect);
}

CRect CRect::operator+(POINT point) const {
  CRect r(*this);
  r.OffsetRect(point);
  return r;
}

CRect CRect::operator-(POINT point) const {
  CRect r(*this);
  r.OffsetRect(-point.x, -point.y);
  return r;
}

CRect CRect::operator+(SIZE size) const {
  CRect r(*this);
  r.OffsetRect(size);
  return r;
}

CRect CRect::operator-(SIZE size) const {
  CRect r(*this);
  r.OffsetRect(-size.cx, -size.cy);
  return r;
}

CRect CRect::operator&(const RECT& rect) const {
  CRect r;
  r.IntersectRect(this, &rect);
  return r;
}

CRect CRect::operator|(const RECT& rect) const {
  CRect r;
  r.UnionRect(this, &rect);
  return r;
}
