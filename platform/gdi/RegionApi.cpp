// Regions and the DC's clip.
#include <algorithm>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"

using namespace plat::gdi;

namespace {

// Creates, combines and queries the regions behind HRGN handles, fills and frames them on a DC,
// and edits the DC's clip. The calls work under the GDI lock and change a found region in place,
// so its handle stays the same while its shape changes. Fills move the region to device units, cut
// it with the DC's visible region and hand the rest to PatFill. Calls that change the clip edit
// the optional clip in the DC's state, where an unset clip is not the same as an empty one, and
// return the complexity of the visible region that results.
HRGN NewRegion(Region r) { return AddObject<HRGN>(std::make_shared<Region>(std::move(r))); }

// Puts reversed edges in order, so that left <= right and top <= bottom: (30, 5, 10, 20) becomes
// (10, 5, 30, 20). Equal edges stay equal and enclose no pixels.
RECT Ordered(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto lock = GdiLock();
  return NewRegion(Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse) {
  auto lock = GdiLock();
  return NewRegion(Region::roundRect(left, top, right, bottom, widthEllipse, heightEllipse));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  auto lock = GdiLock();
  // An ellipse is a rounded rectangle whose corner ellipse is as large as the whole shape: 10..50
  // across and 20..40 down gives 40 x 20. The abs calls keep that size positive when the edges
  // come reversed.
  return NewRegion(Region::roundRect(left, top, right, bottom, std::abs(right - left), std::abs(bottom - top)));
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  auto lock = GdiLock();
  auto d = Find<Region>(dst);
  auto a = Find<Region>(src1);
  // src2 is not looked up yet, because RGN_COPY needs only src1 and must work without a second
  // region. The range test relies on the modes being consecutive numbers from RGN_AND to RGN_COPY.
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
  if (mode == RGN_COPY) {
    *d = *a;
    return d->complexity();
  }
  auto b = Find<Region>(src2);
  if (!b) return RGN_ERROR;
  // The result is built in a copy because dst may be the same handle as src1 or src2; writing to
  // it early would change an operand before it is read.
  Region r = *a;
  switch (mode) {
    case RGN_AND: r.intersect(*b); break;
    case RGN_OR: r.unite(*b); break;
    case RGN_XOR: r.exclusiveOr(*b); break;
    case RGN_DIFF: r.subtract(*b); break;
    default: break;
  }
  *d = r;
  return d->complexity();
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  if (!r) return FALSE;
  r->set(Ordered(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  if (!r) return RGN_ERROR;
  r->offset(dx, dy);
  return r->complexity();
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  if (!r || !rect) return RGN_ERROR;
  *rect = r->box();
  return r->complexity();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  return r && r->contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  return r && rect && r->overlaps(Ordered(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
  auto lock = GdiLock();
  auto ra = Find<Region>(a);
  auto rb = Find<Region>(b);
  return ra && rb && ra->equals(*rb) ? TRUE : FALSE;
}

namespace {

// The region (logical) moved to device coordinates of the DC.
Region ToDevice(const DeviceContext& dc, const Region& r) {
  Region out = r;
  // The device position of logical (0, 0) is the whole shift applied: if it is (5, 7), a region
  // spanning 0..10 across moves to 5..15. The region is moved, not scaled.
  POINT o = dc.toDevice(0, 0);
  out.offset(o.x, o.y);
  return out;
}

BOOL FillRegionWith(HDC hdc, const Region& logical, const Brush* brush, DWORD rop) {
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  TargetAccess t(*dc);
  if (!t) return FALSE;
  Region vis = dc->visible();
  // Cutting with the visible region keeps the fill inside the clip. When nothing is left the call
  // still returns TRUE; FALSE means that the DC or its target could not be had.
  vis.intersect(ToDevice(*dc, logical));
  PatFill(*dc, *t.get(), vis, vis.box(), brush, rop);
  return TRUE;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  auto b = BrushArg(brush);
  if (!r || !b) return FALSE;
  return FillRegionWith(hdc, *r, b.get(), PATCOPY);
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  auto dc = LookupDc(hdc);
  if (!r || !dc) return FALSE;
  return FillRegionWith(hdc, *r, dc->state.brush.get(), PATCOPY);
}

BOOL InvertRgn(HDC hdc, HRGN rgn) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  if (!r) return FALSE;
  // DSTINVERT works on the destination pixels alone, so no brush is passed.
  return FillRegionWith(hdc, *r, nullptr, DSTINVERT);
}

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
  auto lock = GdiLock();
  auto r = Find<Region>(rgn);
  auto b = BrushArg(brush);
  if (!r || !b || width < 1 || height < 1) return FALSE;
  // The frame is what is left of the region once it is eroded by width x height: a pixel
  // stays inside when every pixel up to width across and height down from it is in the region.
  Region inner = *r;
  // Intersecting all shifted copies leaves the eroded region. For a 10 x 10 square with width 2
  // and height 1, columns 2..8 and rows 1..9 remain (ends exclusive), so the frame is 2 pixels
  // wide at the sides and 1 high at top and bottom. That takes 5 x 3 = 15 intersections, so the
  // cost grows with width times height. A region too thin to survive is filled whole.
  for (int dx = -width; dx <= width; ++dx) {
    for (int dy = -height; dy <= height; ++dy) {
      Region shifted = *r;
      shifted.offset(dx, dy);
      inner.intersect(shifted);
    }
  }
  Region frame = *r;
  frame.subtract(inner);
  return FillRegionWith(hdc, frame, b.get(), PATCOPY);
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return RGN_ERROR;
  // A null region with RGN_COPY removes the clip altogether; the other modes need a region to
  // combine with.
  if (rgn == nullptr) {
    if (mode != RGN_COPY) return RGN_ERROR;
    dc->state.clip.reset();
    return dc->visible().complexity();
  }
  auto r = Find<Region>(rgn);
  if (!r) return RGN_ERROR;
  // Clip regions are given in device units, not moved by the DC's origins.
  Region current = dc->state.clip ? *dc->state.clip : dc->visible();
  // With no clip set, the combining modes start from the visible region. An unknown mode returns
  // before the result is stored and so leaves the clip as it was.
  switch (mode) {
    case RGN_COPY: current = *r; break;
    case RGN_AND: current.intersect(*r); break;
    case RGN_OR: current.unite(*r); break;
    case RGN_XOR: current.exclusiveOr(*r); break;
    case RGN_DIFF: current.subtract(*r); break;
    default: return RGN_ERROR;
  }
  dc->state.clip = current;
  return dc->visible().complexity();
}

int GetClipBox(HDC hdc, LPRECT rect) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return RGN_ERROR;
  Region vis = dc->visible();
  RECT box = vis.box();
  // The box is in device units, so both corners are converted back to the logical units the caller
  // works in.
  POINT a = dc->toLogical(box.left, box.top), b = dc->toLogical(box.right, box.bottom);
  *rect = RECT{a.x, a.y, b.x, b.y};
  return vis.complexity();
}

int GetClipRgn(HDC hdc, HRGN rgn) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  auto r = Find<Region>(rgn);
  // Three results are told apart: -1 for a bad handle, 0 for no clip, with the caller's region
  // left untouched, and 1 when the clip was copied into it.
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  *r = *dc->state.clip;
  return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return RGN_ERROR;
  // The caller's rectangle is logical while the clip is kept in device units, so it is converted
  // before the two meet.
  Region r(dc->toDevice(Ordered(left, top, right, bottom)));
  if (dc->state.clip) {
    dc->state.clip->intersect(r);
  } else {
    dc->state.clip = r;
  }
  return dc->visible().complexity();
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return RGN_ERROR;
  Region r(dc->toDevice(Ordered(left, top, right, bottom)));
  // Excluding needs a shape to cut from, so an unset clip first becomes the whole target surface:
  // on a 100 x 50 target, excluding the left 20 columns leaves 20..100. Without a target it
  // starts, and stays, empty.
  if (!dc->state.clip) {
    auto t = dc->target();
    dc->state.clip = Region(RECT{0, 0, t ? t->width() : 0, t ? t->height() : 0});
  }
  dc->state.clip->subtract(r);
  return dc->visible().complexity();
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return RGN_ERROR;
  // The offsets are added to the device-unit clip as given. With no clip there is nothing to move,
  // and the call only reports the visible region.
  if (dc->state.clip) dc->state.clip->offset(dx, dy);
  return dc->visible().complexity();
}

BOOL PtVisible(HDC hdc, int x, int y) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  POINT p = dc->toDevice(x, y);
  return dc->visible().contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc || !rect) return FALSE;
  return dc->visible().overlaps(dc->toDevice(Ordered(rect->left, rect->top, rect->right, rect->bottom))) ? TRUE : FALSE;
}
