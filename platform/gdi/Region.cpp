/*
 * Does set arithmetic on device pixels, holding a region either as a plain rectangle or as an
 * owned cairo region. While region_ is null, rect_ is the region; once region_ is set, rect_ is
 * stale and must not be read. Operations first try to finish on rectangles alone, then go through
 * shaped(), a cairo call and settle(), which returns to the rectangle form when one rectangle or
 * none is left. An empty rectangle is stored as all zeros, which equality relies on.
 */
#include "platform/gdi/Region.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/gdi/WinGdiConstants.h"

namespace plat::gdi {
namespace {

// Right and bottom are exclusive, so equal edges hold no pixel; inverted rectangles count as empty
// too.
bool Blank(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// Every empty rectangle is kept as the one empty rectangle, so equal regions compare equal.
RECT Normal(const RECT& r) { return Blank(r) ? RECT{0, 0, 0, 0} : r; }

cairo_rectangle_int_t ToCairo(const RECT& r) {
  return cairo_rectangle_int_t{r.left, r.top, static_cast<int>(r.right - r.left), static_cast<int>(r.bottom - r.top)};
}

bool Holds(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// The union of two non-empty rectangles when it is a rectangle itself: one holds the other,
// or they share two opposite sides' span and touch or overlap.
bool UnionIsRect(const RECT& a, const RECT& b, RECT& out) {
  if (Holds(a, b)) {
    out = a;
    return true;
  }
  if (Holds(b, a)) {
    out = b;
    return true;
  }
  // Touching is enough because edges are exclusive: {0,0,10,5} and {0,5,10,9} join to {0,0,10,9}.
  // With a gap between them the test fails and the union needs a cairo region.
  if (a.left == b.left && a.right == b.right && a.top <= b.bottom && b.top <= a.bottom) {
    out = RECT{a.left, std::min(a.top, b.top), a.right, std::max(a.bottom, b.bottom)};
    return true;
  }
  if (a.top == b.top && a.bottom == b.bottom && a.left <= b.right && b.left <= a.right) {
    out = RECT{std::min(a.left, b.left), a.top, std::max(a.right, b.right), a.bottom};
    return true;
  }
  return false;
}

}  // namespace

Region::Region() = default;
Region::Region(const RECT& r) : rect_(Normal(r)) {}
// Each Region owns its cairo region alone, so a copy duplicates it; sharing the pointer would
// destroy it twice.
Region::Region(const Region& other)
    : GdiObject(), rect_(other.rect_), region_(other.region_ ? cairo_region_copy(other.region_) : nullptr) {}
Region::Region(Region&& other) noexcept : GdiObject(), rect_(other.rect_), region_(std::exchange(other.region_, nullptr)) {
  // The source is left as a valid empty region in rectangle form.
  other.rect_ = RECT{0, 0, 0, 0};
}
Region& Region::operator=(const Region& other) {
  if (this != &other) {
    cairo_region_t* copy = other.region_ ? cairo_region_copy(other.region_) : nullptr;
    if (region_) cairo_region_destroy(region_);
    region_ = copy;
    rect_ = other.rect_;
  }
  return *this;
}
Region& Region::operator=(Region&& other) noexcept {
  // Without this test a self-move would destroy the region and then take back the dead pointer.
  if (this != &other) {
    if (region_) cairo_region_destroy(region_);
    region_ = std::exchange(other.region_, nullptr);
    rect_ = std::exchange(other.rect_, RECT{0, 0, 0, 0});
  }
  return *this;
}
Region::~Region() {
  if (region_) cairo_region_destroy(region_);
}
DWORD Region::type() const { return OBJ_REGION; }

// Switches this object to the cairo form without changing its pixels. Callers that modify the
// result call settle() afterwards.
cairo_region_t* Region::shaped() {
  if (!region_) {
    if (Blank(rect_)) {
      region_ = cairo_region_create();
    } else {
      const cairo_rectangle_int_t c = ToCairo(rect_);
      region_ = cairo_region_create_rectangle(&c);
    }
  }
  return region_;
}

void Region::settle() {
  if (!region_) return;
  const int n = cairo_region_num_rectangles(region_);
  // Two or more rectangles need the cairo form, so it stays.
  if (n > 1) return;
  RECT r{0, 0, 0, 0};
  if (n == 1) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(region_, 0, &c);
    r = RECT{c.x, c.y, c.x + c.width, c.y + c.height};
  }
  cairo_region_destroy(region_);
  region_ = nullptr;
  rect_ = r;
}

Region Region::roundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  Region out;
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0) return out;
  // Corners cannot be larger than the shape. A full w by h ellipse makes an elliptic region; below
  // 2 in either direction there is nothing to round.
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
      // For a 10 by 10 circle a = b = 5. Row 0 has dy = 4.5, t = 0.19 and inset 3, so it spans 3
      // to 7 from the left; row 4 has dy = 0.5 and inset 0, the full width.
      inset = static_cast<int>(std::lround(a - a * std::sqrt(t)));
    }
    // The insets from both sides meet, so the row has no pixels.
    if (2 * inset >= w) continue;
    Region row(RECT{left + inset, top + y, right - inset, top + y + 1});
    out.unite(row);
  }
  return out;
}

bool Region::empty() const { return region_ ? cairo_region_is_empty(region_) != 0 : Blank(rect_); }
bool Region::contains(int x, int y) const {
  if (region_) return cairo_region_contains_point(region_, x, y) != 0;
  return x >= rect_.left && x < rect_.right && y >= rect_.top && y < rect_.bottom;
}
bool Region::overlaps(const RECT& r) const {
  if (Blank(r)) return false;
  if (!region_) return r.left < rect_.right && rect_.left < r.right && r.top < rect_.bottom && rect_.top < r.bottom;
  const cairo_rectangle_int_t c = ToCairo(r);
  // Partly inside counts as overlapping, just as fully inside does.
  return cairo_region_contains_rectangle(region_, &c) != CAIRO_REGION_OVERLAP_OUT;
}
RECT Region::box() const {
  if (!region_) return rect_;
  if (cairo_region_is_empty(region_)) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t c;
  cairo_region_get_extents(region_, &c);
  return RECT{c.x, c.y, c.x + c.width, c.y + c.height};
}
int Region::complexity() const {
  const int n = region_ ? cairo_region_num_rectangles(region_) : (Blank(rect_) ? 0 : 1);
  return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}
std::vector<RECT> Region::rects() const {
  std::vector<RECT> out;
  if (!region_) {
    if (!Blank(rect_)) out.push_back(rect_);
    return out;
  }
  const int n = cairo_region_num_rectangles(region_);
  out.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t c;
    cairo_region_get_rectangle(region_, i, &c);
    out.push_back(RECT{c.x, c.y, c.x + c.width, c.y + c.height});
  }
  return out;
}
bool Region::equals(const Region& other) const {
  // Comparing the edges is enough because all empty rectangles are stored alike.
  if (!region_ && !other.region_) return rect_.left == other.rect_.left && rect_.top == other.rect_.top && rect_.right == other.rect_.right &&
           rect_.bottom == other.rect_.bottom;
  if (region_ && other.region_) return cairo_region_equal(region_, other.region_) != 0;
  // Shaped on copies, since shaped() alters its object and both regions are const here.
  Region a(*this), b(other);
  return cairo_region_equal(a.shaped(), b.shaped()) != 0;
}

void Region::set(const RECT& r) {
  if (region_) cairo_region_destroy(region_);
  region_ = nullptr;
  rect_ = Normal(r);
}

// This region always takes the cairo form; the form of `other` picks the call, so a rectangle
// there needs no cairo region of its own.
void Region::combine(const Region& other, RegionOp withRegion, RectOp withRect) {
  if (other.region_) {
    withRegion(shaped(), other.region_);
  } else {
    const cairo_rectangle_int_t c = ToCairo(other.rect_);
    withRect(shaped(), &c);
  }
  settle();
}

void Region::unite(const Region& other) {
  if (other.empty()) return;
  // Both empty cases must be gone before UnionIsRect: an all-zero rectangle would otherwise be
  // treated as a real one at the origin.
  if (empty()) {
    *this = other;
    return;
  }
  RECT both;
  if (!region_ && !other.region_ && UnionIsRect(rect_, other.rect_, both)) {
    rect_ = both;
    return;
  }
  combine(other, cairo_region_union, cairo_region_union_rectangle);
}

void Region::intersect(const Region& other) {
  if (!region_ && !other.region_) {
    const RECT r{std::max(rect_.left, other.rect_.left), std::max(rect_.top, other.rect_.top),
                 std::min(rect_.right, other.rect_.right), std::min(rect_.bottom, other.rect_.bottom)};
    // Disjoint inputs come out inverted and become empty here: {0,0,4,4} with {6,0,9,4} gives
    // {6,0,4,4}, stored as all zeros.
    rect_ = Normal(r);
    return;
  }
  if (!other.region_ && Blank(other.rect_)) {
    set(RECT{0, 0, 0, 0});
    return;
  }
  combine(other, cairo_region_intersect, cairo_region_intersect_rectangle);
}

void Region::subtract(const Region& other) {
  if (empty() || other.empty()) return;
  if (!region_ && !other.region_) {
    if (!overlaps(other.rect_)) return;
    // Fully covered leaves nothing. A partial cut goes to cairo and may still settle back:
    // {0,0,10,10} less {0,0,10,4} is the single rectangle {0,4,10,10}.
    if (Holds(other.rect_, rect_)) {
      set(RECT{0, 0, 0, 0});
      return;
    }
  }
  combine(other, cairo_region_subtract, cairo_region_subtract_rectangle);
}

void Region::exclusiveOr(const Region& other) {
  if (other.empty()) return;
  if (empty()) {
    *this = other;
    return;
  }
  // The copy may be shaped although `other` is const, and it keeps the operand separate when a
  // region is combined with itself, which then settles to empty.
  Region with(other);
  cairo_region_xor(shaped(), with.shaped());
  settle();
}

void Region::offset(int dx, int dy) {
  if (region_) {
    // Moving keeps the number of rectangles, so there is nothing to settle.
    cairo_region_translate(region_, dx, dy);
  } else if (!Blank(rect_)) {
    // An empty rectangle is not moved; it has to stay all zeros to equal other empty regions.
    rect_ = RECT{rect_.left + dx, rect_.top + dy, rect_.right + dx, rect_.bottom + dy};
  }
}

}  // namespace plat::gdi
