// A region as a set of device pixels: a union of non-overlapping rectangles (cairo's
// pixman regions), with value semantics. HRGN objects hold one; so does a DC's clip.
//
// Most regions are one rectangle (a window, a paint's update area, a clip box): those are
// kept as the rectangle alone, with no cairo region and no allocation; one is made only
// when an operation gives a shape that is not a rectangle.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiObject.h"

namespace plat::gdi {

class Region : public GdiObject {
 public:
  Region();
  explicit Region(const RECT& r);
  Region(const Region& other);
  Region(Region&& other) noexcept;
  Region& operator=(const Region& other);
  Region& operator=(Region&& other) noexcept;
  ~Region() override;
  DWORD type() const override;

  // Rounded-corner and elliptic shapes as rows of spans (right and bottom exclusive).
  static Region roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);

  bool empty() const;
  bool contains(int x, int y) const;
  bool overlaps(const RECT& r) const;
  RECT box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int complexity() const;
  std::vector<RECT> rects() const;
  // Calls fn(const RECT&) for each rectangle of the region inside `within`, top to bottom.
  template <class F>
  void forEachRectIn(const RECT& within, F&& fn) const;
  bool equals(const Region& other) const;

  void set(const RECT& r);
  void unite(const Region& other);
  void intersect(const Region& other);
  void subtract(const Region& other);
  void exclusiveOr(const Region& other);
  void offset(int dx, int dy);

 private:
  // The cairo region of this one, made from the rectangle when there is none yet.
  cairo_region_t* shaped();
  // Back to the rectangle alone when the shape came out as one (or none).
  void settle();
  // The shape combined with other's, by the cairo operation for a region or for a rectangle,
  // then settled.
  using RegionOp = cairo_status_t (*)(cairo_region_t*, const cairo_region_t*);
  using RectOp = cairo_status_t (*)(cairo_region_t*, const cairo_rectangle_int_t*);
  void combine(const Region& other, RegionOp withRegion, RectOp withRect);
  // The rectangles of a shaped region inside `within` into fn.
  template <class F>
  void forEachShapedRectIn(const RECT& within, F&& fn) const;

  RECT rect_{0, 0, 0, 0};               // the region when region_ is null (empty: all zero)
  cairo_region_t* region_ = nullptr;
};

template <class F>
void Region::forEachRectIn(const RECT& within, F&& fn) const {
  if (!region_) {
    const RECT r{std::max(rect_.left, within.left), std::max(rect_.top, within.top),
                 std::min(rect_.right, within.right), std::min(rect_.bottom, within.bottom)};
    if (r.left < r.right && r.top < r.bottom) fn(r);
    return;
  }
  forEachShapedRectIn(within, fn);
}

template <class F>
void Region::forEachShapedRectIn(const RECT& within, F&& fn) const {
  const int n = cairo_region_num_rectangles(region_);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(region_, i, &c);
    const RECT r{std::max<LONG>(c.x, within.left), std::max<LONG>(c.y, within.top),
                 std::min<LONG>(c.x + c.width, within.right), std::min<LONG>(c.y + c.height, within.bottom)};
    if (r.left < r.right && r.top < r.bottom) fn(r);
  }
}

}  // namespace plat::gdi
