// Lines, shapes, rectangle fills, pixels and gradients.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"

using namespace plat::gdi;

namespace {

// Puts mirrored edges in order, so that the size tests in the callers can trust the differences. A
// mapping can flip an axis even when the caller's edges were in order: 10 and 4 become 4 and 10,
// still six pixels apart.
RECT Normalised(RECT r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  return r;
}

// Runs fn(dc, target, visible) under the lock with the DC's target held.
template <class F>
BOOL Draw(HDC hdc, F fn) {
  // FillRect and FrameRect already hold this lock when they get here, so it must be one that the
  // same thread can take again. The locals are destroyed in reverse order, which lets go of the
  // target before the lock.
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  // Without a usable target the call fails and fn never runs, so state that fn would change, such
  // as the current position, stays as it was.
  TargetAccess t(*dc);
  if (!t) return FALSE;
  const Region vis = dc->visibleOn(*t.get());
  return fn(*dc, *t.get(), vis);
}

int PenWidth(const DeviceContext& dc) {
  return dc.state.pen && !dc.state.pen->isNull() ? dc.state.pen->lineWidth() : 0;
}

// A closed shape: interior painted with the brush, a band of the pen's width along the edge
// in the pen. path(cr, inset) adds the shape shrunk by inset pixels.
BOOL FilledShape(HDC hdc, RECT logical, const std::function<void(cairo_t*, const RECT&, double)>& path) {
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    const RECT r = Normalised(dc.toDevice(logical));
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    const int pw = PenWidth(dc);
    auto outer = ShapeMask(r, [&](cairo_t* cr) {
      path(cr, r, 0);
      cairo_fill(cr);
    });
    if (pw == 0) {
      // Without a pen the shape is one pixel smaller to the right and bottom.
      const RECT smaller{r.left, r.top, r.right - 1, r.bottom - 1};
      // The mask still covers r; only the path shrinks. A shape one pixel wide gets a width of 0
      // here, its path function adds nothing, and nothing is painted.
      auto fill = ShapeMask(r, [&](cairo_t* cr) {
        path(cr, smaller, 0);
        cairo_fill(cr);
      });
      FillMask(dc, t, vis, r, fill, dc.state.brush.get());
      return TRUE;
    }
    // An ellipse 20 pixels wide with a pen of 3 has an interior 14 wide. When the pen uses up the
    // whole shape, as with 6 wide and a pen of 3, inner stays empty and the band below becomes all
    // of outer.
    auto inner = ShapeMask(r, [&](cairo_t* cr) {
      path(cr, r, pw);
      cairo_fill(cr);
    });
    FillMask(dc, t, vis, r, inner, dc.state.brush.get());
    for (size_t i = 0; i < outer.size(); ++i) outer[i] = (outer[i] && !inner[i]) ? 255 : 0;
    StrokeMask(dc, t, vis, r, outer);
    return TRUE;
  });
}

// ew and eh are the full width and height of the corner ellipse. The radius loses the inset as
// well, so inner and outer curves share a centre: ew 20 gives rx 10, and rx 7 with an inset of 3.
// Half the side is the upper limit, so neighbouring corners can't overlap.
void RoundRectPath(cairo_t* cr, const RECT& r, double inset, double ew, double eh) {
  const double l = r.left + inset, t = r.top + inset, w = (r.right - r.left) - 2 * inset,
               h = (r.bottom - r.top) - 2 * inset;
  if (w <= 0 || h <= 0) return;
  const double rx = std::max(0.0, std::min(ew / 2 - inset, w / 2)), ry = std::max(0.0, std::min(eh / 2 - inset, h / 2));
  // A pen as wide as the radius leaves square inner corners. This also keeps a zero factor away
  // from cairo_scale, which would put the context into an error state.
  if (rx < 0.5 || ry < 0.5) {
    cairo_rectangle(cr, l, t, w, h);
    return;
  }
  cairo_save(cr);
  cairo_new_sub_path(cr);
  auto corner = [&](double cx, double cy, double a0) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
    cairo_restore(cr);
  };
  // With y pointing down, angles grow clockwise: top right, bottom right, bottom left, top left.
  // cairo_arc joins the current point to its start with a line, which gives three of the sides;
  // closing the path gives the top.
  corner(l + w - rx, t + ry, -M_PI / 2);
  corner(l + w - rx, t + h - ry, 0);
  corner(l + rx, t + h - ry, M_PI / 2);
  corner(l + rx, t + ry, M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void EllipsePath(cairo_t* cr, const RECT& r, double inset) {
  const double w = (r.right - r.left) - 2 * inset, h = (r.bottom - r.top) - 2 * inset;
  if (w <= 0 || h <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  cairo_restore(cr);
}

}  // namespace

// The position is kept in logical units and converted only when a line is drawn, so a change of
// mapping in between moves the start of that line.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.position;
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc || !pt) return FALSE;
  *pt = dc->state.position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    const POINT from = dc.toDevice(dc.state.position.x, dc.state.position.y);
    PenLine(dc, t, vis, from, dc.toDevice(x, y));
    dc.state.position = POINT{x, y};
    return TRUE;
  });
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  if (!pts || count < 2) return FALSE;
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    for (int i = 1; i < count; ++i) PenLine(dc, t, vis, dc.toDevice(pts[i - 1].x, pts[i - 1].y), dc.toDevice(pts[i].x, pts[i].y));
    return TRUE;
  });
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
  // One point is enough, unlike in Polyline, because the first line starts at the current
  // position.
  if (!pts || count == 0) return FALSE;
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    POINT prev = dc.state.position;
    for (DWORD i = 0; i < count; ++i) {
      PenLine(dc, t, vis, dc.toDevice(prev.x, prev.y), dc.toDevice(pts[i].x, pts[i].y));
      prev = pts[i];
    }
    dc.state.position = prev;
    return TRUE;
  });
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  if (!pts || count < 2) return FALSE;
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    std::vector<POINT> dev(pts, pts + count);
    RECT box{dev[0].x, dev[0].y, dev[0].x, dev[0].y};
    for (POINT& p : dev) {
      p = dc.toDevice(p.x, p.y);
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x + 1);
      box.bottom = std::max(box.bottom, p.y + 1);
    }
    auto mask = ShapeMask(box, [&](cairo_t* cr) {
      // Matters where the outline crosses itself: the middle of a five-pointed star drawn in one
      // stroke is filled with WINDING and left open otherwise.
      cairo_set_fill_rule(cr, dc.state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
      // Whole numbers are pixel corners in cairo, so half a pixel is added to run the edge of the
      // fill through the middle of the pixels that the vertices name.
      cairo_move_to(cr, dev[0].x + 0.5, dev[0].y + 0.5);
      for (size_t i = 1; i < dev.size(); ++i) cairo_line_to(cr, dev[i].x + 0.5, dev[i].y + 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    });
    FillMask(dc, t, vis, box, mask, dc.state.brush.get());
    for (size_t i = 0; i < dev.size(); ++i) PenLine(dc, t, vis, dev[i], dev[(i + 1) % dev.size()]);
    return TRUE;
  });
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    const RECT r = Normalised(dc.toDevice(RECT{left, top, right, bottom}));
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    const int pw = PenWidth(dc);
    const Brush* brush = dc.state.brush && !dc.state.brush->isNull() ? dc.state.brush.get() : nullptr;
    if (pw == 0) {
      if (brush) PatFill(dc, t, vis, RECT{r.left, r.top, r.right - 1, r.bottom - 1}, brush, PATCOPY);
      return TRUE;
    }
    // The brush stays inside the frame: with edges 0 and 10 and a pen of 1 it covers pixels 1 to
    // 8, and the frame takes 0 and 9.
    if (brush) PatFill(dc, t, vis, RECT{r.left + pw, r.top + pw, r.right - pw, r.bottom - pw}, brush, PATCOPY);
    if (pw == 1) {
      const POINT c[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
      for (int i = 0; i < 4; ++i) PenLine(dc, t, vis, c[i], c[i + 1]);
      // In a rectangle of a single pixel all corners coincide and the lines have no length, so the
      // last pixel is plotted by itself.
      if (r.right - r.left == 1 || r.bottom - r.top == 1) PlotPen(dc, t, vis, r.right - 1, r.bottom - 1, ToPixel(dc.penColor()));
    } else {
      // A wide frame lies inside the rectangle.
      const Pixel c = ToPixel(dc.penColor());
      // With edges 0 and 10 and a pen of 3, the hole runs from 3 to 7 and the band keeps columns 0
      // to 2 and 7 to 9. A region holds a pixel once, corners included, so the pen is not applied
      // twice.
      Region band(r);
      band.subtract(Region(RECT{r.left + pw, r.top + pw, r.right - pw, r.bottom - pw}));
      band.intersect(vis);
      // The band lies inside the visible region already: no test per pixel.
      ForEachVisibleRun(band, r, [&](int y, int left, int right) {
        Pixel* row = t.row(y);
        for (int x = left; x < right; ++x) PenPixel(dc, t, row[x], c);
      });
    }
    return TRUE;
  });
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return FilledShape(hdc, RECT{left, top, right, bottom}, [&](cairo_t* cr, const RECT& r, double inset) {
    RoundRectPath(cr, r, inset, width, height);
  });
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return FilledShape(hdc, RECT{left, top, right, bottom},
                     [](cairo_t* cr, const RECT& r, double inset) { EllipsePath(cr, r, inset); });
}

BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xr1, int yr1, int xr2, int yr2) {
  return FilledShape(hdc, RECT{left, top, right, bottom}, [&](cairo_t* cr, const RECT& r, double inset) {
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double w = (r.right - r.left) - 2 * inset, h = (r.bottom - r.top) - 2 * inset;
    if (w <= 0 || h <= 0) return;
    // Radials are logical points; the shape is drawn counter-clockwise from the first.
    const double a1 = std::atan2(yr1 - (top + bottom) / 2.0, xr1 - (left + right) / 2.0);
    const double a2 = std::atan2(yr2 - (top + bottom) / 2.0, xr2 - (left + right) / 2.0);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, w / 2, h / 2);
    cairo_move_to(cr, 0, 0);
    // Decreasing angles run counter-clockwise on screen because y points down: from a radial
    // pointing right (0) to one pointing up (-pi/2) this sweeps the upper right quarter. cairo
    // adds the line from the centre to the start of the arc.
    cairo_arc_negative(cr, 0, 0, 1, a1, a2);
    cairo_close_path(cr);
    cairo_restore(cr);
  });
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  auto lock = GdiLock();
  auto b = BrushArg(brush);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (b->style == BS_SOLID) {
    if (auto dc = LookupDc(hdc)) SkipParentUnderCoveredBy(*dc, dc->toDevice(*rect));
  }
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    PatFill(dc, t, vis, dc.toDevice(*rect), b->isNull() ? nullptr : b.get(), b->isNull() ? 0x00AA0029u : PATCOPY);
    return TRUE;
  });
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  auto lock = GdiLock();
  auto b = BrushArg(brush);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    const RECT r = dc.toDevice(*rect);
    if (r.right <= r.left || r.bottom <= r.top || b->isNull()) return TRUE;
    Region frame(r);
    frame.subtract(Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
    frame.intersect(vis);
    // The ring serves as the clip and the whole rectangle as the area, so one fill paints all four
    // sides, one device pixel thick whatever the mapping.
    PatFill(dc, t, frame, r, b.get(), PATCOPY);
    return TRUE;
  });
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) {
    // DSTINVERT works on the destination alone, hence no brush; a second call with the same
    // rectangle restores the pixels.
    PatFill(dc, t, vis, dc.toDevice(*rect), nullptr, DSTINVERT);
    return TRUE;
  });
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  TargetAccess t(*dc);
  if (!t) return CLR_INVALID;
  const POINT p = dc->toDevice(x, y);
  // A pixel that is clipped away reads as CLR_INVALID, just like one outside the bitmap; the
  // bitmap is read only after both tests.
  if (!t.get()->inside(p.x, p.y) || !dc->visibleOn(*t.get()).contains(p.x, p.y)) return CLR_INVALID;
  return ToColorRef(t.get()->at(p.x, p.y) & kRgbMask);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  TargetAccess t(*dc);
  if (!t) return CLR_INVALID;
  const POINT p = dc->toDevice(x, y);
  if (!t.get()->inside(p.x, p.y) || !dc->visibleOn(*t.get()).contains(p.x, p.y)) return CLR_INVALID;
  Pixel px = ToPixel(PlainColor(color));
  // On a monochrome target the colour is reduced first, and the caller gets back the colour
  // stored, not the one asked for.
  if (t.get()->mono()) px = ToMono(px);
  t.get()->put(p.x, p.y, px);
  return ToColorRef(px);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

namespace {

BYTE Channel(COLOR16 c) { return static_cast<BYTE>(c >> 8); }

// Gives the colour num/den of the way from a to b, mixed at 16 bits and cut to 8 at the end. From
// 0 to 0xFF00 at 1 of 4: 65280 / 4 = 16320, whose high byte is 63. A den of 0, a gradient one
// pixel long, gives the colour of a.
Pixel Lerp(const TRIVERTEX& a, const TRIVERTEX& b, long num, long den) {
  auto mix = [&](COLOR16 ca, COLOR16 cb) -> Pixel {
    const long v = den == 0 ? ca : ca + (static_cast<long>(cb) - ca) * num / den;
    return Channel(static_cast<COLOR16>(v));
  };
  return (mix(a.Red, b.Red) << 16) | (mix(a.Green, b.Green) << 8) | mix(a.Blue, b.Blue);
}

}  // namespace

BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode) {
  if (!vertices || !mesh || mode > GRADIENT_FILL_TRIANGLE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Draw(hdc, [&](DeviceContext& dc, Bitmap& t, const Region& vis) -> BOOL {
    if (mode == GRADIENT_FILL_TRIANGLE) {
      const ULONG* tri = static_cast<const ULONG*>(mesh);
      for (ULONG m = 0; m < nMesh; ++m) {
        // Indexes are checked one mesh entry at a time, so a bad one fails the call but leaves
        // earlier triangles painted. The rectangles below behave alike.
        if (tri[3 * m] >= nVertices || tri[3 * m + 1] >= nVertices || tri[3 * m + 2] >= nVertices) return FALSE;
        const TRIVERTEX& a = vertices[tri[3 * m]];
        const TRIVERTEX& b = vertices[tri[3 * m + 1]];
        const TRIVERTEX& c = vertices[tri[3 * m + 2]];
        const POINT pa = dc.toDevice(a.x, a.y), pb = dc.toDevice(b.x, b.y), pc = dc.toDevice(c.x, c.y);
        const RECT box{std::min({pa.x, pb.x, pc.x}), std::min({pa.y, pb.y, pc.y}),
                       std::max({pa.x, pb.x, pc.x}) + 1, std::max({pa.y, pb.y, pc.y}) + 1};
        // Twice the signed area of the triangle. Zero means that the corners lie on one line, and
        // the weights below would divide by zero.
        const double det = double(pb.y - pc.y) * (pa.x - pc.x) + double(pc.x - pb.x) * (pa.y - pc.y);
        if (det == 0) continue;
        ForEachVisibleRun(vis, box, [&](int y, int left, int right) {
          Pixel* row = t.row(y);
          for (int x = left; x < right; ++x) {
            // Weights of the corners at this pixel, adding up to 1; a negative one means outside.
            // For corners (0,0), (10,0), (0,10) det is 100, and pixel (5,0) gets 0.5, 0.5 and 0:
            // on the edge, so painted. Dividing by the signed det makes either winding work.
            const double wa = (double(pb.y - pc.y) * (x - pc.x) + double(pc.x - pb.x) * (y - pc.y)) / det;
            const double wb = (double(pc.y - pa.y) * (x - pc.x) + double(pa.x - pc.x) * (y - pc.y)) / det;
            const double wc = 1 - wa - wb;
            if (wa < 0 || wb < 0 || wc < 0) continue;
            auto ch = [&](COLOR16 ca, COLOR16 cb, COLOR16 cc) -> Pixel {
              return Channel(static_cast<COLOR16>(std::lround(wa * ca + wb * cb + wc * cc)));
            };
            Pixel p = (ch(a.Red, b.Red, c.Red) << 16) | (ch(a.Green, b.Green, c.Green) << 8) | ch(a.Blue, b.Blue, c.Blue);
            row[x] = t.mono() ? ToMono(p) : p;
          }
        });
      }
      return TRUE;
    }
    const GRADIENT_RECT* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG m = 0; m < nMesh; ++m) {
      if (rects[m].UpperLeft >= nVertices || rects[m].LowerRight >= nVertices) return FALSE;
      TRIVERTEX a = vertices[rects[m].UpperLeft];
      TRIVERTEX b = vertices[rects[m].LowerRight];
      const bool horizontal = mode == GRADIENT_FILL_RECT_H;
      // Along the gradient a has to be the start, as positions count up from it. The vertices are
      // copied above so that the swap leaves the caller's array alone.
      if ((horizontal && a.x > b.x) || (!horizontal && a.y > b.y)) std::swap(a, b);
      const POINT pa = dc.toDevice(a.x, a.y), pb = dc.toDevice(b.x, b.y);
      const RECT r = Normalised(RECT{pa.x, pa.y, pb.x, pb.y});
      // Both end colours land exactly on the first and last column (row).
      const long span = (horizontal ? r.right - r.left : r.bottom - r.top) - 1;
      auto colorAt = [&](long pos) {
        const Pixel p = Lerp(a, b, pos, span);
        return t.mono() ? ToMono(p) : p;
      };
      if (!horizontal) {
        // One colour a row.
        ForEachVisibleRun(vis, r, [&](int y, int left, int right) { std::fill_n(t.row(y) + left, right - left, colorAt(y - r.top)); });
        continue;
      }
      // One colour a column: worked out once for the columns that can show.
      const RECT seen = vis.box();
      // Limits the table to columns inside both the rectangle and the visible box. With no overlap
      // last - first could be negative and turn into a huge size, hence the test before the
      // allocation.
      const int first = std::max(r.left, seen.left), last = std::min(r.right, seen.right);
      if (first >= last) continue;
      std::vector<Pixel> columns(static_cast<size_t>(last - first));
      // The position counts from r.left, not from first, so clipping does not shift the colours.
      for (int x = first; x < last; ++x) columns[static_cast<size_t>(x - first)] = colorAt(x - r.left);
      ForEachVisibleRun(vis, r, [&](int y, int left, int right) {
        std::copy(columns.begin() + (left - first), columns.begin() + (right - first), t.row(y) + left);
      });
    }
    return TRUE;
  });
}
