// 3D edges and the focus rectangle.
#include <algorithm>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/WinGdi.h"
#include "platform/user/WinUserConstants.h"

using namespace plat::gdi;

namespace {

// Colours of one border layer: top-left and bottom-right.
struct EdgeColors {
  // System colour indices, not pixels; DrawEdge looks them up through SysColor on each call.
  int topLeft;
  int bottomRight;
};

// Indexed by layer (0 outer, 1 inner) and raised (0) / sunken (1).
constexpr EdgeColors kEdgeColors[2][2] = {
    {{COLOR_3DLIGHT, COLOR_3DDKSHADOW}, {COLOR_3DSHADOW, COLOR_3DHILIGHT}},
    {{COLOR_3DHILIGHT, COLOR_3DSHADOW}, {COLOR_3DDKSHADOW, COLOR_3DLIGHT}},
};

// One pixel wide layer; the bottom and right lines own the corners they share with the top
// and left ones.
void DrawLayer(DeviceContext& dc, Bitmap& t, const Region& vis, const RECT& r, UINT sides,
               Pixel tl, Pixel br) {
  // An empty rectangle must stop here, because the one-pixel strips below are built from single
  // edges and would still cover pixels outside it.
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (sides & BF_TOP) SolidFill(dc, t, vis, RECT{r.left, r.top, r.right, r.top + 1}, tl);
  if (sides & BF_LEFT) SolidFill(dc, t, vis, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
  if (sides & BF_BOTTOM) SolidFill(dc, t, vis, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
  if (sides & BF_RIGHT) SolidFill(dc, t, vis, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

// Moves in only the sides that were drawn, so the next layer or the middle reaches the border on
// the open ones. {0,0,20,20} with BF_LEFT and BF_TOP becomes {1,1,20,20}.
RECT Shrink(RECT r, UINT sides) {
  if (sides & BF_LEFT) ++r.left;
  if (sides & BF_TOP) ++r.top;
  if (sides & BF_RIGHT) --r.right;
  if (sides & BF_BOTTOM) --r.bottom;
  return r;
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  if (!rect) return FALSE;
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  TargetAccess t(*dc);
  if (!t) return FALSE;
  const Region vis = dc->visibleOn(*t.get());
  RECT r = dc->toDevice(*rect);
  const UINT sides = flags & BF_RECT;
  const bool layers[2] = {(edge & BDR_OUTER) != 0, (edge & BDR_INNER) != 0};
  // The sunken bit decides when a layer has both bits set. EDGE_ETCHED is a sunken outer and a
  // raised inner layer, so it pairs shadow over highlight with highlight over shadow, which reads
  // as a groove.
  const bool sunken[2] = {(edge & BDR_SUNKENOUTER) != 0, (edge & BDR_SUNKENINNER) != 0};
  for (int layer = 0; layer < 2; ++layer) {
    if (!layers[layer]) continue;
    Pixel tl, br;
    // BF_MONO wins over BF_FLAT when both are given.
    if (flags & BF_MONO) {
      tl = br = ToPixel(SysColor(layer == 0 ? COLOR_WINDOWFRAME : COLOR_WINDOW));
    } else if (flags & BF_FLAT) {
      tl = br = ToPixel(SysColor(layer == 0 ? COLOR_3DSHADOW : COLOR_3DFACE));
    } else {
      const EdgeColors& c = kEdgeColors[layer][sunken[layer] ? 1 : 0];
      tl = ToPixel(SysColor(c.topLeft));
      br = ToPixel(SysColor(c.bottomRight));
    }
    DrawLayer(*dc, *t.get(), vis, r, sides, tl, br);
    // Runs only for a layer that was drawn, so an inner layer alone sits on the rectangle's own
    // edge.
    r = Shrink(r, sides);
  }
  // Fills what the drawn layers left of r, so it has to follow the loop.
  if (flags & BF_MIDDLE) {
    const int face = (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE;
    SolidFill(*dc, *t.get(), vis, r, ToPixel(SysColor(face)));
  }
  // The caller's rectangle changes only here, mapped back to logical coordinates. With both layers
  // on all four sides, {0,0,100,50} becomes {2,2,98,48}.
  if (flags & BF_ADJUST) {
    const POINT a = dc->toLogical(r.left, r.top), b = dc->toLogical(r.right, r.bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  TargetAccess t(*dc);
  if (!t) return FALSE;
  const RECT r = dc->toDevice(*rect);
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  Region frame(r);
  // Taking out the interior leaves a frame one pixel wide: a 10x6 rectangle loses 8x4 and keeps 28
  // pixels.
  frame.subtract(Region(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}));
  frame.intersect(dc->visibleOn(*t.get()));
  // Every other pixel, counted from the top-left corner, inverted: drawing it twice
  // removes it.
  Bitmap& b = *t.get();
  // The pattern counts from r and not from the clipped frame, so a different clip does not shift
  // which pixels are inverted.
  ForEachVisible(frame, r, [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) b.put(x, y, (b.at(x, y) ^ kRgbMask) & kRgbMask);
  });
  return TRUE;
}
