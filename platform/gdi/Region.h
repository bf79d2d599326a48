// A region as a set of device pixels: a union of non-overlapping rectangles (cairo's
// pixman regions), with value semantics. HRGN objects hold one; so does a DC's clip.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/gdi/GdiObject.h"

namespace plat::gdi {

class Region : public GdiObject {
 public:
  Region();
  explicit Region(const RECT& r);
  Region(const Region& other);
  Region& operator=(const Region& other);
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
  bool equals(const Region& other) const;

  void set(const RECT& r);
  void unite(const Region& other);
  void intersect(const Region& other);
  void subtract(const Region& other);
  void exclusiveOr(const Region& other);
  void offset(int dx, int dy);

 private:
  cairo_region_t* region_;
};

}  // namespace plat::gdi
