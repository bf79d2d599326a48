/*
 * Computes pixel values and writes them into a bitmap, run by run inside a visible region. Fills,
 * masks and glyphs walk the region through ForEachVisibleRun, which clips for them, while PenLine
 * tests each pixel through PlotPen. Colours pass through the raster operations where the call has
 * one, and are reduced with ToMono on monochrome targets. Shapes take two steps: ShapeMask renders
 * a path to bytes, then FillMask or StrokeMask paints where those bytes are set, given the same
 * bounds. TargetAccess brackets the drawing, syncing with DIB memory before and after.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/gdi/WindowSurfaces.h"

namespace plat::gdi {

TargetAccess::TargetAccess(const DeviceContext& dc) : bitmap_(dc.target()) {
  if (bitmap_) bitmap_->pullFromDib();
}

TargetAccess::~TargetAccess() {
  if (!bitmap_) return;
  // Runs for each non-null target, whether or not anything was drawn; the push comes last so that
  // it carries the finished pixels.
  bitmap_->markDirty();
  bitmap_->pushToDib();
}

void SkipParentUnderCoveredBy(const DeviceContext& dc, const RECT& covered) {
  if (dc.kind != DcKind::Window) return;
  auto& surfaces = WindowSurfaces::get();
  const std::optional<RECT> pending = surfaces.pendingUnder(dc.hwnd);
  if (!pending) return;
  // One uncovered edge is enough to keep the pending copy, since the parent's pixels would show
  // there.
  if (covered.left > pending->left || covered.top > pending->top || covered.right < pending->right ||
      covered.bottom < pending->bottom) {
    return;
  }
  // Clipping may keep the call off a part of it.
  Region reached(*pending);
  if (dc.paintClip) reached.intersect(*dc.paintClip);
  if (dc.state.clip) reached.intersect(*dc.state.clip);
  // Only when both clips leave the pending area whole will the call really paint all of it. A clip
  // that cuts off even one row makes the regions differ, and the copy stays pending.
  if (reached.equals(Region(*pending))) surfaces.coveredUnder(dc.hwnd);
}

// For code 0xCC the set bits are 2, 3, 6 and 7, the indices with S = 1, so the terms add up to S
// whatever P and D are. For 0xF0 they are 4 to 7, which gives P.
Pixel ApplyRop3(DWORD rop, Pixel p, Pixel s, Pixel d) {
  const unsigned code = (rop >> 16) & 0xFF;
  Pixel out = 0;
  // Each set bit i of the code (i = P<<2 | S<<1 | D) contributes the bits where P, S and D
  // take exactly those values.
  for (unsigned i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    const Pixel pm = (i & 4) ? p : ~p;
    const Pixel sm = (i & 2) ? s : ~s;
    const Pixel dm = (i & 1) ? d : ~d;
    out |= pm & sm & dm;
  }
  // The complements above also set bits outside the colour, so they are masked off here.
  return out & kRgbMask;
}

Pixel ApplyRop2(int rop2, Pixel pen, Pixel d) {
  // R2 codes start at 1, so code - 1 is the truth table, indexed by pen<<1 | D. R2_COPYPEN (13)
  // gives 12, bits 2 and 3, which is the pen itself. Values out of range are clamped to the
  // nearest code.
  const unsigned table = static_cast<unsigned>(std::clamp(rop2, 1, 16) - 1);
  Pixel out = 0;
  for (unsigned i = 0; i < 4; ++i) {
    if (!(table & (1u << i))) continue;
    const Pixel pm = (i & 2) ? pen : ~pen;
    const Pixel dm = (i & 1) ? d : ~d;
    out |= pm & dm;
  }
  return out & kRgbMask;
}

bool RopUsesSource(DWORD rop) {
  const unsigned c = (rop >> 16) & 0xFF;
  // Compares the table's S = 1 half with its S = 0 half; equal halves mean S has no effect. 0xCC
  // gives 0x33 against 0, so it reads the source; 0xF0 gives 0x30 twice, so it does not.
  return ((c >> 2) & 0x33) != (c & 0x33);
}

bool RopUsesPattern(DWORD rop) {
  const unsigned c = (rop >> 16) & 0xFF;
  // The same test on P, whose two halves are the high and low four bits: 0xF0 gives 0x0F against
  // 0, 0xCC gives 0x0C twice.
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}

void PatFill(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& rect,
             const Brush* brush, DWORD rop) {
  const bool mono = target.mono();
  const Pixel text = dc.textPixel(), bk = dc.bkPixel();
  const Pixel dcBrush = ToPixel(PlainColor(dc.state.dcBrushColor));
  // The same test on D, with neighbouring bits as the pairs: 0x5A gives 0x05 against 0x50 and
  // needs the destination, 0xF0 gives 0x50 twice and does not.
  const bool usesD = ((((rop >> 16) & 0xFF) >> 1) & 0x55) != (((rop >> 16) & 0xFF) & 0x55);
  // A brush of one colour under a rop that ignores the destination gives one pixel value
  // everywhere (every FillRect of a window's background): filled row by row, not per pixel.
  const bool uniform = brush == nullptr || brush->dcBrush || (brush->style != BS_HATCHED && brush->style != BS_PATTERN);
  if (uniform && !usesD) {
    Pixel p = 0;
    if (brush) p = brush->dcBrush ? (mono ? ToMono(dcBrush) : dcBrush) : brush->pixelAt(0, 0, text, bk, mono);
    const Pixel out = ApplyRop3(rop, p, 0, 0);
    SolidFill(dc, target, visible, rect, mono ? ToMono(out) : out);
    return;
  }
  ForEachVisibleRun(visible, rect, [&](int y, int left, int right) {
    Pixel* row = target.row(y);
    for (int x = left; x < right; ++x) {
      Pixel p = 0;
      if (brush) {
        // Measured from the brush origin, not from rect, so a pattern filled in several calls
        // lines up across them.
        p = brush->dcBrush ? (mono ? ToMono(dcBrush) : dcBrush)
                           : brush->pixelAt(x - dc.state.brushOrg.x, y - dc.state.brushOrg.y, text, bk, mono);
      }
      const Pixel d = usesD ? (row[x] & kRgbMask) : 0;
      Pixel out = ApplyRop3(rop, p, 0, d);
      row[x] = mono ? ToMono(out) : out;
    }
  });
}

void SolidFill(DeviceContext&, Bitmap& target, const Region& visible, const RECT& rect, Pixel color) {
  // Writes the colour as it is, with no raster operation; a caller that has one applies it first,
  // as PatFill does.
  if (target.mono()) color = ToMono(color);
  ForEachVisibleRun(visible, rect, [&](int y, int left, int right) { std::fill_n(target.row(y) + left, right - left, color); });
}

void PlotPen(DeviceContext& dc, Bitmap& target, const Region& visible, int x, int y, Pixel color) {
  // The bounds test must come before row(y) is indexed: x and y come from a line and may lie far
  // outside the bitmap.
  if (!target.inside(x, y) || !visible.contains(x, y)) return;
  PenPixel(dc, target, target.row(y)[x], color);
}

void PenPixel(const DeviceContext& dc, const Bitmap& target, Pixel& pixel, Pixel color) {
  if (target.mono()) color = ToMono(color);
  Pixel out = dc.state.rop2 == R2_COPYPEN ? color : ApplyRop2(dc.state.rop2, color, pixel & kRgbMask);
  pixel = target.mono() ? ToMono(out) : out;
}

namespace {

// On/off run lengths of the cosmetic styled pens, starting with "on".
struct DashPattern {
  int style;
  // Only the first `count` entries are used; even indices are "on", odd ones "off".
  int runs[6];
  int count;
};
constexpr DashPattern kDashes[] = {
    {PS_DASH, {18, 6}, 2},
    {PS_DOT, {3, 3}, 2},
    {PS_DASHDOT, {9, 6, 3, 6}, 4},
    {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}, 6},
};

// Null for a style without dashes, which PenLine draws solid.
const DashPattern* DashesOf(int style) {
  for (const DashPattern& d : kDashes) {
    if (d.style == style) return &d;
  }
  return nullptr;
}

}  // namespace

// Bresenham's line, with dy kept negative so that one error term serves both axes. From (0,0) to
// (4,2), dx = 4, dy = -2 and err starts at 2; the pixels are (0,0), (1,1), (2,1) and (3,2). When a
// equals b nothing is drawn.
void PenLine(DeviceContext& dc, Bitmap& target, const Region& visible, POINT a, POINT b) {
  if (!dc.state.pen || dc.state.pen->isNull()) return;
  const Pixel color = ToPixel(dc.penColor());
  const Pixel bk = dc.bkPixel();
  const int w = dc.state.pen->lineWidth();
  const DashPattern* dashes = DashesOf(dc.state.pen->style);
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  int step = 0;
  while (!(x == b.x && y == b.y)) {
    bool on = true;
    if (dashes) {
      int period = 0;
      for (int i = 0; i < dashes->count; ++i) period += dashes->runs[i];
      // The pattern advances per step along the line, not per unit of length. For PS_DASHDOT the
      // period is 24; step 16 leaves 7 after the first run and 1 after the second, which falls in
      // run 2, so it is on.
      int pos = step % period;
      for (int i = 0; i < dashes->count; ++i) {
        if (pos < dashes->runs[i]) {
          on = (i % 2) == 0;
          break;
        }
        pos -= dashes->runs[i];
      }
    }
    // Gaps take the background colour in OPAQUE mode and are left untouched otherwise.
    if (on || dc.state.bkMode == OPAQUE) {
      const Pixel c = on ? color : bk;
      if (w == 1) {
        PlotPen(dc, target, visible, x, y, c);
      } else {
        // A w by w square around the point, with the extra pixel of an even width to the right and
        // below: 3 gives -1..1, 2 gives 0..1.
        const int lo = -(w - 1) / 2, hi = w / 2;
        for (int oy = lo; oy <= hi; ++oy) {
          for (int ox = lo; ox <= hi; ++ox) PlotPen(dc, target, visible, x + ox, y + oy, c);
        }
      }
    }
    ++step;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

std::vector<std::uint8_t> ShapeMask(const RECT& bounds, const std::function<void(cairo_t*)>& fn) {
  const int w = std::max<LONG>(0, bounds.right - bounds.left);
  const int h = std::max<LONG>(0, bounds.bottom - bounds.top);
  std::vector<std::uint8_t> mask(static_cast<size_t>(w) * h, 0);
  if (w == 0 || h == 0) return mask;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // Lets fn draw in device coordinates while the surface starts at the top-left of bounds.
  cairo_translate(cr, -bounds.left, -bounds.top);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  fn(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    // Copied row by row because cairo's stride may be wider than w, while the mask is packed.
    for (int x = 0; x < w; ++x) mask[static_cast<size_t>(y) * w + x] = data[y * stride + x] >= 128 ? 255 : 0;
  }
  cairo_surface_destroy(s);
  return mask;
}

void FillMask(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& bounds,
              const std::vector<std::uint8_t>& mask, const Brush* brush) {
  if (!brush || brush->isNull()) return;
  const bool mono = target.mono();
  const Pixel text = dc.textPixel(), bk = dc.bkPixel();
  const int w = bounds.right - bounds.left;
  ForEachVisibleRun(visible, bounds, [&](int y, int left, int right) {
    // The mask is indexed from the corner of bounds, so it must be exactly as wide as bounds; the
    // runs are already clipped to it.
    const std::uint8_t* m = mask.data() + static_cast<size_t>(y - bounds.top) * w + (left - bounds.left);
    Pixel* row = target.row(y);
    for (int x = left; x < right; ++x) {
      if (!m[x - left]) continue;
      Pixel p = brush->dcBrush ? ToPixel(PlainColor(dc.state.dcBrushColor))
                               : brush->pixelAt(x - dc.state.brushOrg.x, y - dc.state.brushOrg.y, text, bk, mono);
      Pixel out = dc.state.rop2 == R2_COPYPEN ? p : ApplyRop2(dc.state.rop2, p, row[x] & kRgbMask);
      row[x] = mono ? ToMono(out) : out;
    }
  });
}

void StrokeMask(DeviceContext& dc, Bitmap& target, const Region& visible, const RECT& bounds,
                const std::vector<std::uint8_t>& mask) {
  if (!dc.state.pen || dc.state.pen->isNull()) return;
  const Pixel color = ToPixel(dc.penColor());
  const int w = bounds.right - bounds.left;
  // The walk stays inside the visible region (and so inside the target): no test per pixel.
  ForEachVisibleRun(visible, bounds, [&](int y, int left, int right) {
    const std::uint8_t* m = mask.data() + static_cast<size_t>(y - bounds.top) * w + (left - bounds.left);
    Pixel* row = target.row(y);
    for (int x = left; x < right; ++x) {
      if (m[x - left]) PenPixel(dc, target, row[x], color);
    }
  });
}

void DrawCoverage(Bitmap& target, const Region& visible, const Coverage& cov, int x, int y, Pixel color) {
  const bool mono = target.mono();
  if (mono) color = ToMono(color);
  // originX is the cell column that lands on x, so the cell starts that far to the left.
  const int left = x - cov.originX;
  const RECT box{left, y, left + cov.width, y + cov.height};
  ForEachVisibleRun(visible, box, [&](int py, int from, int to) {
    const std::uint8_t* alpha = cov.alpha.data() + static_cast<size_t>(py - y) * cov.width + (from - left);
    Pixel* row = target.row(py);
    for (int px = from; px < to; ++px) {
      const unsigned a = alpha[px - from];
      if (a == 0) continue;
      if (mono) {
        // A monochrome target cannot blend, so coverage of at least half counts as ink.
        if (a >= 128) row[px] = color;
        continue;
      }
      if (a == 255) {
        row[px] = color;
        continue;
      }
      const Pixel d = row[px];
      Pixel out = 0;
      for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned dc = (d >> shift) & 0xFF, sc = (color >> shift) & 0xFF;
        // Rounded blend per channel: colour 255 over 0 at coverage 128 gives (255 * 128 + 127) /
        // 255 = 128. The top byte of the result stays 0.
        const unsigned v = (sc * a + dc * (255 - a) + 127) / 255;
        out |= v << shift;
      }
      row[px] = out;
    }
  });
}

}  // namespace plat::gdi
