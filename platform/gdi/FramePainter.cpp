#include "platform/gdi/FramePainter.h"

#include <cstdio>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/WinGdi.h"
#include "platform/user/UserSeams.h"
#include "platform/user/WinUserConstants.h"

namespace plat::gdi {
namespace {

enum Glyph { kClose, kMaximize, kMinimize, kArrowUp, kArrowDown, kArrowLeft, kArrowRight };

void Fill(HDC dc, RECT r, int sysColor) { FillRect(dc, &r, SysColorBrush(sysColor)); }

void Ring(HDC dc, RECT& r, int sysColor) {
  FrameRect(dc, &r, SysColorBrush(sysColor));
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void DrawGlyph(HDC dc, const RECT& b, int glyph) {
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(BLACK_BRUSH));
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  switch (glyph) {
    case kClose:
      for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, cx - 4 + d, cy - 3, nullptr);
        LineTo(dc, cx + 3 + d, cy + 4);
        MoveToEx(dc, cx + 2 + d, cy - 3, nullptr);
        LineTo(dc, cx - 5 + d, cy + 4);
      }
      break;
    case kMaximize: {
      RECT box{cx - 5, cy - 4, cx + 4, cy + 4};
      FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      RECT top{box.left, box.top + 1, box.right, box.top + 2};
      FillRect(dc, &top, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      break;
    }
    case kMinimize: {
      RECT bar{cx - 4, cy + 2, cx + 2, cy + 4};
      FillRect(dc, &bar, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
      break;
    }
    default: {
      POINT p[3];
      if (glyph == kArrowUp) {
        p[0] = {cx - 3, cy + 1}; p[1] = {cx + 3, cy + 1}; p[2] = {cx, cy - 2};
      } else if (glyph == kArrowDown) {
        p[0] = {cx - 3, cy - 1}; p[1] = {cx + 3, cy - 1}; p[2] = {cx, cy + 2};
      } else if (glyph == kArrowLeft) {
        p[0] = {cx + 1, cy - 3}; p[1] = {cx + 1, cy + 3}; p[2] = {cx - 2, cy};
      } else {
        p[0] = {cx - 1, cy - 3}; p[1] = {cx - 1, cy + 3}; p[2] = {cx + 2, cy};
      }
      Polygon(dc, p, 3);
      break;
    }
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

}  // namespace

void FramePainter::captionButton(const RECT& b, int glyph) const {
  Fill(dc_, b, COLOR_3DFACE);
  RECT e = b;
  DrawEdge(dc_, &e, EDGE_RAISED, BF_RECT);
  DrawGlyph(dc_, b, glyph);
}

RECT FramePainter::caption(RECT r) const {
  const bool tool = (exStyle_ & WS_EX_TOOLWINDOW) != 0;
  const int h = tool ? kSmallCaptionHeight : kCaptionHeight;
  const RECT bar{r.left, r.top, r.right, r.top + h - 1};
  // The caption runs from the caption colour to its gradient partner, left to right.
  const COLORREF from = SysColor(active_ ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const COLORREF to = SysColor(active_ ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  TRIVERTEX v[2] = {
      {bar.left, bar.top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
       static_cast<COLOR16>(GetBValue(from) << 8), 0},
      {bar.right, bar.bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
       static_cast<COLOR16>(GetBValue(to) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  GradientFill(dc_, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
  Fill(dc_, RECT{r.left, bar.bottom, r.right, r.top + h}, COLOR_3DFACE);

  int textRight = bar.right - 2;
  if (style_ & WS_SYSMENU) {
    const int bw = h - 3, bh = h - 5;
    RECT b{bar.right - 2 - bw, bar.top + 2, bar.right - 2, bar.top + 2 + bh};
    captionButton(b, kClose);
    textRight = b.left - 2;
    if (!tool && (style_ & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
      RECT mx{b.left - 2 - bw, b.top, b.left - 2, b.bottom};
      captionButton(mx, kMaximize);
      RECT mn{mx.left - bw, b.top, mx.left, b.bottom};
      captionButton(mn, kMinimize);
      textRight = mn.left - 2;
    }
  }
  LOGFONTA lf{};
  lf.lfHeight = tool ? -10 : -11;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "MS Shell Dlg");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ oldFont = SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, SysColor(active_ ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT text{bar.left + 4, bar.top, textRight, bar.bottom};
  DrawTextA(dc_, title_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc_, oldFont);
  DeleteObject(font);
  r.top += h;
  return r;
}

void FramePainter::scrollBars(RECT client) const {
  const bool v = (style_ & WS_VSCROLL) != 0, hz = (style_ & WS_HSCROLL) != 0;
  if (v) {
    const RECT bar{client.right, client.top, client.right + kScrollBarSize, client.bottom};
    Fill(dc_, bar, COLOR_SCROLLBAR);
    RECT up{bar.left, bar.top, bar.right, bar.top + kScrollBarSize};
    RECT down{bar.left, bar.bottom - kScrollBarSize, bar.right, bar.bottom};
    captionButton(up, kArrowUp);
    captionButton(down, kArrowDown);
  }
  if (hz) {
    const RECT bar{client.left, client.bottom, client.right, client.bottom + kScrollBarSize};
    Fill(dc_, bar, COLOR_SCROLLBAR);
    RECT left{bar.left, bar.top, bar.left + kScrollBarSize, bar.bottom};
    RECT right{bar.right - kScrollBarSize, bar.top, bar.right, bar.bottom};
    captionButton(left, kArrowLeft);
    captionButton(right, kArrowRight);
  }
  if (v && hz) Fill(dc_, RECT{client.right, client.bottom, client.right + kScrollBarSize, client.bottom + kScrollBarSize}, COLOR_3DFACE);
}

RECT FramePainter::paint(RECT r) const {
  if (style_ & WS_THICKFRAME) {
    DrawEdge(dc_, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    Ring(dc_, r, COLOR_3DFACE);
    Ring(dc_, r, COLOR_3DFACE);
  } else if ((style_ & WS_DLGFRAME) || (exStyle_ & WS_EX_DLGMODALFRAME)) {
    DrawEdge(dc_, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    Ring(dc_, r, COLOR_3DFACE);
  } else if (style_ & WS_BORDER) {
    Ring(dc_, r, COLOR_WINDOWFRAME);
  }
  if ((style_ & WS_CAPTION) == WS_CAPTION) r = caption(r);
  if (exStyle_ & WS_EX_CLIENTEDGE) DrawEdge(dc_, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (exStyle_ & WS_EX_STATICEDGE) DrawEdge(dc_, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  if (style_ & WS_VSCROLL) r.right -= kScrollBarSize;
  if (style_ & WS_HSCROLL) r.bottom -= kScrollBarSize;
  scrollBars(r);
  return r;
}

}  // namespace plat::gdi
