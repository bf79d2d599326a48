#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/WinGdiConstants.h"

namespace plat::gdi {
namespace {

cairo_rectangle_int_t ToCairo(const RECT& r) {
  const int w = std::max<LONG>(0, r.right - r.left);
  const int h = std::max<LONG>(0, r.bottom - r.top);
  return cairo_rectangle_int_t{r.left, r.top, w, h};
}

}  // namespace

Region::Region() : region_(cairo_region_create()) {}
Region::Region(const RECT& r) : region_(nullptr) {
  cairo_rectangle_int_t c = ToCairo(r);
  region_ = (c.width > 0 && c.height > 0) ? cairo_region_create_rectangle(&c) : cairo_region_create();
}
Region::Region(const Region& other) : GdiObject(), region_(cairo_region_copy(other.region_)) {}
Region& Region::operator=(const Region& other) {
  if (this != &other) {
    cairo_region_t* copy = cairo_region_copy(other.region_);
    cairo_region_destroy(region_);
    region_ = copy;
  }
  return *this;
}
Region::~Region() { cairo_region_destroy(region_); }
DWORD Region::type() const { return OBJ_REGION; }

Region Region::roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  Region out;
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return out;
  ellipseW = std::clamp(std::abs(ellipseW), 0, w);
  ellipseH = std::clamp(std::abs(ellipseH), 0, h);
  if (ellipseW < 2 || ellipseH < 2) {
    out.set(RECT{left, top, right, bottom});
    return out;
  }
  // Each row is inset by how far the corner ellipse reaches at the row's centre line.
  const double a = ellipseW / 2.0, b = ellipseH / 2.0;
  for (int y = 0; y < h; ++y) {
    const double cy = y + 0.5;
    double dy = 0;
    if (cy < b) dy = b - cy;
    else if (cy > h - b) dy = cy - (h - b);
    int inset = 0;
    if (dy > 0) {
      const double t = std::max(0.0, 1.0 - (dy * dy) / (b * b));
      inset = static_cast<int>(std::lround(a - a * std::sqrt(t)));
    }
    if (2 * inset >= w) continue;
    Region row(RECT{left + inset, top + y, right - inset, top + y + 1});
    out.unite(row);
  }
  return out;
}

bool Region::empty() const { return cairo_region_is_empty(region_) != 0; }
bool Region::contains(int x, int y) const { return cairo_region_contains_point(region_, x, y) != 0; }
bool Region::overlaps(const RECT& r) const {
  cairo_rectangle_int_t c = ToCairo(r);
  if (c.width == 0 || c.height == 0) return false;
  return cairo_region_contains_rectangle(region_, &c) != CAIRO_REGION_OVERLAP_OUT;
}
RECT Region::box() const {
  if (empty()) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t c;
  cairo_region_get_extents(region_, &c);
  return RECT{c.x, c.y, c.x + c.width, c.y + c.height};
}
int Region::complexity() const {
  const int n = cairo_region_num_rectangles(region_);
  return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}
std::vector<RECT> Region::rects() const {
  std::vector<RECT> out;
  const int n = cairo_region_num_rectangles(region_);
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(region_, i, &c);
    out.push_back(RECT{c.x, c.y, c.x + c.width, c.y + c.height});
  }
  return out;
}
bool Region::equals(const Region& other) const { return cairo_region_equal(region_, other.region_) != 0; }

void Region::set(const RECT& r) { *this = Region(r); }
void Region::unite(const Region& other) { cairo_region_union(region_, other.region_); }
void Region::intersect(const Region& other) { cairo_region_intersect(region_, other.region_); }
void Region::subtract(const Region& other) { cairo_region_subtract(region_, other.region_); }
void Region::exclusiveOr(const Region& other) { cairo_region_xor(region_, other.region_); }
void Region::offset(int dx, int dy) { cairo_region_translate(region_, dx, dy); }

}  // namespace plat::gdi
