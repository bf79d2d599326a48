// A bitmap's pixels are shared by cairo and by direct row access: whichever wrote last, the
// other sees it, also when the two take turns on one bitmap within one operation.
#include <gtest/gtest.h>

#include <cairo.h>

#include "platform/gdi/Bitmap.h"

namespace {

using plat::gdi::Bitmap;
using plat::gdi::Pixel;

// Paints the whole bitmap with cairo in an RGB colour at the given opacity (over what is there).
void CairoPaint(Bitmap& bm, double r, double g, double b, double alpha) {
  cairo_t* cr = cairo_create(bm.surface());
  cairo_set_source_rgba(cr, r, g, b, alpha);
  cairo_paint(cr);
  cairo_destroy(cr);
}

TEST(BitmapSurface, CairoAndDirectAccessSeeEachOtherInTurn) {
  Bitmap bm(6, 3, false);
  ASSERT_EQ(cairo_surface_status(bm.surface()), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(bm.at(5, 2), 0u);  // a direct read first, then cairo

  // cairo's drawing is there for the next direct read.
  CairoPaint(bm, 0, 0, 1, 1);
  EXPECT_EQ(bm.at(0, 0) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(bm.at(5, 2) & 0xFFFFFFu, 0x0000FFu);

  // A direct write is what cairo blends over; what cairo makes of it is read back directly.
  bm.put(2, 1, 0xFF0000u);
  bm.row(2)[4] = 0x00FF00u;
  bm.markDirty();
  CairoPaint(bm, 1, 1, 1, 0.5);
  const struct {
    int x, y;
    Pixel expected;
  } cases[] = {
      {2, 1, 0xFF8080u},  // red under half white
      {4, 2, 0x80FF80u},  // green under half white
      {0, 0, 0x8080FFu},  // cairo's blue under half white
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bm.at(c.x, c.y) & 0xFFFFFFu, c.expected) << c.x << "," << c.y;
  }

  // And once more after the direct reads: cairo again, read again.
  CairoPaint(bm, 0, 0, 0, 1);
  EXPECT_EQ(bm.at(2, 1) & 0xFFFFFFu, 0u);
}

}  // namespace
