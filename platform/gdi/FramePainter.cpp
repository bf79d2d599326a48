/*
 * Paints a window's frame from the outside in. Each step of paint() draws one layer and shrinks
 * the rectangle by its width, so what remains at the end is the client area. Caption buttons and
 * scroll bars are placed by FrameGeometry instead, which needs the untouched window rectangle;
 * that is why it is passed along beside the shrinking one. Scroll bars are also painted through a
 * static entry that needs no FramePainter.
 */
#include "platform/gdi/FramePainter.h"

#include <cstdio>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/WinGdi.h"
#include "platform/user/FrameGeometry.h"
#include "platform/user/ScrollBarGeometry.h"
#include "platform/user/UserSeams.h"
#include "platform/user/WinUserConstants.h"

namespace plat::gdi {
namespace {

enum Glyph { kClose, kMaximize, kMinimize, kArrowUp, kArrowDown, kArrowLeft, kArrowRight };

void Fill(HDC dc, RECT r, int sysColor) { FillRect(dc, &r, SysColorBrush(sysColor)); }

// Shrinks r in place after drawing, so repeated calls give nested one-pixel rings.
void Ring(HDC dc, RECT& r, int sysColor) {
  FrameRect(dc, &r, SysColorBrush(sysColor));
  r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
}

void DrawGlyph(HDC dc, const RECT& b, int glyph, bool grayed = false) {
  HPEN grayPen = grayed ? CreatePen(PS_SOLID, 1, SysColor(COLOR_GRAYTEXT)) : nullptr;
  HGDIOBJ oldPen = SelectObject(dc, grayed ? static_cast<HGDIOBJ>(grayPen) : GetStockObject(BLACK_PEN));
  HBRUSH ink = grayed ? SysColorBrush(COLOR_GRAYTEXT) : static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  HGDIOBJ oldBrush = SelectObject(dc, ink);
  const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
  switch (glyph) {
    case kClose:
      // Two passes one pixel apart make the strokes two pixels wide. With the centre at (10, 10),
      // the first pass runs from (6, 7) towards (13, 14) and from (12, 7) towards (5, 14); LineTo
      // leaves out its end point, so both stop on row 13.
      for (int d = 0; d < 2; ++d) {
        MoveToEx(dc, cx - 4 + d, cy - 3, nullptr);
        LineTo(dc, cx + 3 + d, cy + 4);
        MoveToEx(dc, cx + 2 + d, cy - 3, nullptr);
        LineTo(dc, cx - 5 + d, cy + 4);
      }
      break;
    case kMaximize: {
      RECT box{cx - 5, cy - 4, cx + 4, cy + 4};
      FrameRect(dc, &box, ink);
      // The row just below the outline's top edge, which makes that edge two pixels thick like a
      // title bar.
      RECT top{box.left, box.top + 1, box.right, box.top + 2};
      FillRect(dc, &top, ink);
      break;
    }
    case kMinimize: {
      RECT bar{cx - 4, cy + 2, cx + 2, cy + 4};
      FillRect(dc, &bar, ink);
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
  // The old objects go back first, so the gray pen is no longer selected when it is deleted. The
  // brushes are stock or system colour ones and are not deleted here.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (grayPen) DeleteObject(grayPen);
}

// A raised button face; held down it is drawn sunken with the glyph nudged by a pixel.
void Button(HDC dc, const RECT& b, int glyph, bool pressed, bool grayed = false) {
  Fill(dc, b, COLOR_3DFACE);
  RECT e = b;
  DrawEdge(dc, &e, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT g = b;
  if (pressed) OffsetRect(&g, 1, 1);
  DrawGlyph(dc, g, glyph, grayed);
}

}  // namespace

void FramePainter::paintScrollBar(HDC dc, RECT bar, bool vertical, const ScrollBarLook& look) {
  const ScrollBarGeometry g(bar, vertical, look.min, look.max, look.page, look.pos);
  // The classic track is a fine checker of the scroll bar colour and the 3D highlight; drawn
  // here as the even mix of both, so the thumb stands out from it.
  const COLORREF a = SysColor(COLOR_SCROLLBAR), b = SysColor(COLOR_3DHILIGHT);
  // Averaged channel by channel, rounding down: 212 and 255 give 467 / 2 = 233.
  HBRUSH track = CreateSolidBrush(RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
                                      (GetBValue(a) + GetBValue(b)) / 2));
  FillRect(dc, &bar, track);
  DeleteObject(track);
  // A disabled bar shows nothing as pressed, whatever pressedPart says.
  const auto pressed = [&](ScrollPart p) { return !look.disabled && look.pressedPart == static_cast<int>(p); };
  // A page region held down shows dark, as the classic bar does while it repeats.
  for (ScrollPart p : {ScrollPart::PageUp, ScrollPart::PageDown}) {
    if (pressed(p)) Fill(dc, g.rectOf(p), COLOR_3DDKSHADOW);
  }
  Button(dc, g.lineUp(), vertical ? kArrowUp : kArrowLeft, pressed(ScrollPart::LineUp), look.disabled);
  Button(dc, g.lineDown(), vertical ? kArrowDown : kArrowRight, pressed(ScrollPart::LineDown), look.disabled);
  if (!look.disabled && g.hasThumb()) {
    RECT t = g.thumb();
    Fill(dc, t, COLOR_3DFACE);
    DrawEdge(dc, &t, EDGE_RAISED, BF_RECT);
  }
}

RECT FramePainter::caption(RECT r, RECT window) const {
  const bool tool = (exStyle_ & WS_EX_TOOLWINDOW) != 0;
  const int h = tool ? kSmallCaptionHeight : kCaptionHeight;
  // One row shorter than the caption height; the row left over is filled with the face colour
  // below. With h = 18 the gradient covers rows 0 to 16 and row 17 is the separator.
  const RECT bar{r.left, r.top, r.right, r.top + h - 1};
  // The caption runs from the caption colour to its gradient partner, left to right.
  const COLORREF from = SysColor(active_ ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
  const COLORREF to = SysColor(active_ ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
  // Gradient channels are 16 bits wide, so each 8-bit value moves to the high byte: 255 becomes
  // 65280. The two vertices are opposite corners of the bar.
  TRIVERTEX v[2] = {
      {bar.left, bar.top, static_cast<COLOR16>(GetRValue(from) << 8), static_cast<COLOR16>(GetGValue(from) << 8),
       static_cast<COLOR16>(GetBValue(from) << 8), 0},
      {bar.right, bar.bottom, static_cast<COLOR16>(GetRValue(to) << 8), static_cast<COLOR16>(GetGValue(to) << 8),
       static_cast<COLOR16>(GetBValue(to) << 8), 0}};
  GRADIENT_RECT g{0, 1};
  GradientFill(dc_, v, 2, &g, 1, GRADIENT_FILL_RECT_H);
  Fill(dc_, RECT{r.left, bar.bottom, r.right, r.top + h}, COLOR_3DFACE);

  int textRight = bar.right - 2;
  // The buttons' places come from the frame's geometry, which the hit test answers from too.
  const FrameGeometry geometry(window, style_, exStyle_);
  // textRight is overwritten for every button drawn, so the last one with a non-empty rectangle
  // limits the title. The leftmost button must therefore stay last in this list.
  const struct {
    RECT rect;
    int glyph;
    int hit;
    bool enabled;
  } buttons[] = {{geometry.closeButton(), kClose, HTCLOSE, true},
                 {geometry.maximizeButton(), kMaximize, HTMAXBUTTON, (style_ & WS_MAXIMIZEBOX) != 0},
                 {geometry.minimizeButton(), kMinimize, HTMINBUTTON, (style_ & WS_MINIMIZEBOX) != 0}};
  for (const auto& b : buttons) {
    if (IsRectEmpty(&b.rect)) continue;
    // A button that has a rectangle but lacks its style bit is still drawn, grayed, and still
    // takes room from the title.
    Button(dc_, b.rect, b.glyph, look_.pressedButton == b.hit, !b.enabled);
    textRight = b.rect.left - 2;
  }
  LOGFONTA lf{};
  // Negative, so Font takes it as the em height itself and measures no cell.
  lf.lfHeight = tool ? -10 : -11;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", "MS Shell Dlg");
  HFONT font = CreateFontIndirectA(&lf);
  HGDIOBJ oldFont = SelectObject(dc_, font);
  SetBkMode(dc_, TRANSPARENT);
  SetTextColor(dc_, SysColor(active_ ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT text{bar.left + 4, bar.top, textRight, bar.bottom};
  // DT_NOPREFIX keeps an ampersand in the title as a plain character; a title too long for the
  // space left of the buttons ends in an ellipsis.
  DrawTextA(dc_, title_.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc_, oldFont);
  DeleteObject(font);
  r.top += h;
  return r;
}

void FramePainter::scrollBars(RECT window) const {
  const FrameGeometry geometry(window, style_, exStyle_);
  for (int bar : {SB_VERT, SB_HORZ}) {
    const RECT r = geometry.scrollBar(bar);
    if (IsRectEmpty(&r)) continue;
    // The SB_ constant is also the index into look_.bars, so that array must keep their order.
    paintScrollBar(dc_, r, bar == SB_VERT, look_.bars[bar]);
  }
  const RECT corner = geometry.sizeBox();
  if (!IsRectEmpty(&corner)) Fill(dc_, corner, COLOR_3DFACE);
}

RECT FramePainter::paint(RECT r) const {
  const RECT window = r;
  // Only the first matching border is drawn. The raised edge is two pixels wide, so a sizing frame
  // takes 4 pixels a side, a dialog frame 3 and a plain border 1: a 200 x 100 sizing window leaves
  // (4, 4, 196, 96).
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
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits are compared; a plain non-zero
  // test would give a merely bordered window a caption.
  if ((style_ & WS_CAPTION) == WS_CAPTION) r = caption(r, window);
  if (exStyle_ & WS_EX_CLIENTEDGE) DrawEdge(dc_, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (exStyle_ & WS_EX_STATICEDGE) DrawEdge(dc_, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // Taken off after the client edge, so the bars lie inside that edge.
  if (style_ & WS_VSCROLL) r.right -= kScrollBarSize;
  if (style_ & WS_HSCROLL) r.bottom -= kScrollBarSize;
  scrollBars(window);
  return r;
}

}  // namespace plat::gdi
