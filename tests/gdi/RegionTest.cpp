// A region is a set of pixels whatever way it is kept (a rectangle alone, or a cairo region
// once a shape is not one): long random chains of the region operations, on rectangles that
// meet, touch, nest and miss, give the same pixels as a plain set of pixels does, and what a
// region reports of itself (its box, its kind, its rectangles, equality) agrees with them.
#include <gtest/gtest.h>

#include <bitset>
#include <random>
#include <vector>

#include "platform/gdi/Region.h"
#include "platform/gdi/WinGdiConstants.h"

namespace {

using plat::gdi::Region;

constexpr int kSide = 24;  // the pixels looked at: [-4, 20) both ways, so offsets leave and return
constexpr int kLow = -4;
using Pixels = std::bitset<kSide * kSide>;

Pixels Of(const RECT& r) {
  Pixels p;
  for (int y = std::max<int>(r.top, kLow); y < std::min<int>(r.bottom, kLow + kSide); ++y) {
    for (int x = std::max<int>(r.left, kLow); x < std::min<int>(r.right, kLow + kSide); ++x) {
      p.set(static_cast<size_t>((y - kLow) * kSide + (x - kLow)));
    }
  }
  return p;
}

Pixels Shifted(const Pixels& p, int dx, int dy) {
  Pixels out;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (!p.test(static_cast<size_t>(y * kSide + x))) continue;
      const int nx = x + dx, ny = y + dy;
      if (nx >= 0 && ny >= 0 && nx < kSide && ny < kSide) out.set(static_cast<size_t>(ny * kSide + nx));
    }
  }
  return out;
}

// Checks everything the region says of itself against the pixels it should hold (all of
// them inside the window looked at: the chains keep their shapes there).
void ExpectSame(const Region& region, const Pixels& expected, const std::string& where) {
  Pixels got;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (region.contains(x + kLow, y + kLow)) got.set(static_cast<size_t>(y * kSide + x));
    }
  }
  ASSERT_EQ(got, expected) << where;
  Pixels fromRects;
  for (const RECT& r : region.rects()) fromRects |= Of(r);
  ASSERT_EQ(fromRects, expected) << where << ": rects()";
  Pixels visited;
  region.forEachRectIn(RECT{kLow, kLow, kLow + kSide, kLow + kSide}, [&](const RECT& r) { visited |= Of(r); });
  ASSERT_EQ(visited, expected) << where << ": forEachRectIn";
  Pixels half;
  region.forEachRectIn(RECT{kLow, kLow, 8, 8}, [&](const RECT& r) { half |= Of(r); });
  ASSERT_EQ(half, expected & Of(RECT{kLow, kLow, 8, 8})) << where << ": forEachRectIn a part";
  ASSERT_EQ(region.empty(), expected.none()) << where;
  if (expected.none()) {
    const RECT box = region.box();
    ASSERT_TRUE(box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0) << where << ": an empty box";
    ASSERT_EQ(region.complexity(), NULLREGION) << where;
    return;
  }
  const RECT box = region.box();
  RECT tight{kLow + kSide, kLow + kSide, kLow, kLow};
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (!expected.test(static_cast<size_t>(y * kSide + x))) continue;
      tight.left = std::min<LONG>(tight.left, x + kLow);
      tight.top = std::min<LONG>(tight.top, y + kLow);
      tight.right = std::max<LONG>(tight.right, x + kLow + 1);
      tight.bottom = std::max<LONG>(tight.bottom, y + kLow + 1);
    }
  }
  ASSERT_TRUE(box.left == tight.left && box.top == tight.top && box.right == tight.right && box.bottom == tight.bottom)
      << where << ": box";
  ASSERT_EQ(region.complexity(), expected == Of(tight) ? SIMPLEREGION : COMPLEXREGION) << where;
  for (int y = tight.top; y < tight.bottom; ++y) {
    ASSERT_EQ(region.overlaps(RECT{tight.left, y, tight.right, y + 1}), (expected & Of(RECT{kLow, y, kLow + kSide, y + 1})).any())
        << where << ": overlaps row " << y;
  }
}

TEST(Region, RandomChainsOfOperationsHoldThePixelsAPlainSetHolds) {
  std::mt19937 random(20261217);
  // Rectangles on a coarse grid meet, touch and share edges often; some are empty or inverted.
  auto corner = [&] { return static_cast<int>(random() % 5) * 4 - 2 + static_cast<int>(random() % 3); };
  auto rect = [&] { return RECT{corner(), corner(), corner(), corner()}; };
  for (int chain = 0; chain < 300; ++chain) {
    const RECT first = rect();
    Region a(first);
    Pixels pa = Of(first);
    for (int step = 0; step < 12; ++step) {
      const RECT r = rect();
      Region b(r);
      Pixels pb = Of(r);
      // Now and then the other operand is a shape of its own.
      if (random() % 3 == 0) {
        const RECT s = rect();
        b.unite(Region(s));
        pb |= Of(s);
      }
      const std::string where = "chain " + std::to_string(chain) + " step " + std::to_string(step);
      switch (random() % 7) {
        case 0: a.unite(b); pa |= pb; break;
        case 1: a.intersect(b); pa &= pb; break;
        case 2: a.subtract(b); pa &= ~pb; break;
        case 3: a.exclusiveOr(b); pa ^= pb; break;
        case 4:
          // Out of the window looked at and back, one pixel right and up, when every pixel
          // stays inside it.
          if (Shifted(pa, 1, -1).count() == pa.count()) {
            a.offset(40, -40);
            a.offset(-39, 39);
            pa = Shifted(pa, 1, -1);
          }
          break;
        case 5: a.set(r); pa = Of(r); break;
        default: {
          Region copy(a);
          Region moved(std::move(copy));
          Region assigned;
          assigned = moved;
          a = std::move(assigned);
          break;
        }
      }
      ASSERT_NO_FATAL_FAILURE(ExpectSame(a, pa, where));
      // Two regions of the same pixels are equal however each is kept.
      Region rebuilt;
      for (const RECT& piece : a.rects()) rebuilt.unite(Region(piece));
      ASSERT_TRUE(a.equals(rebuilt) && rebuilt.equals(a)) << where;
      ASSERT_EQ(a.equals(b), pa == pb) << where;
    }
  }
}

TEST(Region, TouchingAndNestedRectanglesStayOneRectangle) {
  const struct {
    const char* what;
    RECT a, b, both;
  } cases[] = {
      {"side by side", {0, 0, 4, 3}, {4, 0, 9, 3}, {0, 0, 9, 3}},
      {"one above the other", {2, 0, 6, 2}, {2, 2, 6, 7}, {2, 0, 6, 7}},
      {"overlapping bands", {0, 0, 5, 5}, {0, 3, 5, 9}, {0, 0, 5, 9}},
      {"one inside the other", {0, 0, 9, 9}, {2, 2, 4, 4}, {0, 0, 9, 9}},
      {"the same", {1, 1, 3, 3}, {1, 1, 3, 3}, {1, 1, 3, 3}},
  };
  for (const auto& c : cases) {
    Region r(c.a);
    r.unite(Region(c.b));
    EXPECT_EQ(r.complexity(), SIMPLEREGION) << c.what;
    const RECT box = r.box();
    EXPECT_TRUE(box.left == c.both.left && box.top == c.both.top && box.right == c.both.right && box.bottom == c.both.bottom)
        << c.what;
  }
  // An L shape is not, and comes back to one rectangle when its corner is filled.
  Region l(RECT{0, 0, 4, 2});
  l.unite(Region(RECT{0, 2, 2, 4}));
  EXPECT_EQ(l.complexity(), COMPLEXREGION);
  l.unite(Region(RECT{2, 2, 4, 4}));
  EXPECT_EQ(l.complexity(), SIMPLEREGION);
  EXPECT_TRUE(l.equals(Region(RECT{0, 0, 4, 4})));
}

}  // namespace
