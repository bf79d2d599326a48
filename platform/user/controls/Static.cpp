// STATIC: text, icon and image labels. Keeps its text and image; transparent to the mouse
// unless SS_NOTIFY, which makes it report STN_CLICKED / STN_DBLCLK. Paints text (aligned,
// word-wrapped, with or without prefix processing), icons, bitmaps, filled and etched frames
// and owner-drawn statics, on the brush the parent answers to WM_CTLCOLORSTATIC.
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// The image handle is borrowed: the message handlers and painting code here neither copy nor
// delete it.
struct StaticState : ControlState {
  HANDLE image = nullptr;
  UINT imageType = 0;
};

bool Notifies(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SS_NOTIFY) != 0; }


void DrawTextKind(HWND hwnd, HDC hdc, RECT r, DWORD style) {
  HBRUSH back = ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &r, back);
  UINT format = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // DT_VCENTER works only on single-line text, so word wrapping is taken back out. This has to
  // follow the alignment switch: SS_CENTER with SS_CENTERIMAGE ends as DT_CENTER, DT_SINGLELINE
  // and DT_VCENTER.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: format |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: format |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: format |= DT_WORD_ELLIPSIS; break;
    default: break;
  }
  ControlTextOut(hdc, ControlText(hwnd), r, format, ControlEnabled(hwnd));
}

void DrawImageKind(HWND hwnd, HDC hdc, RECT r, DWORD style, const StaticState& s) {
  FillRect(hdc, &r, ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
  if (!s.image) return;
  const bool centre = (style & SS_CENTERIMAGE) != 0;
  if ((style & SS_TYPEMASK) == SS_ICON) {
    // Centring takes the icon as 32 by 32: a client width of 100 gives x = 34. A width of 20 gives
    // -6, which cuts both sides equally.
    const int x = centre ? (r.right - 32) / 2 : 0;
    const int y = centre ? (r.bottom - 32) / 2 : 0;
    DrawIconEx(hdc, x, y, static_cast<HICON>(s.image), 0, 0, 0, nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  // A handle that GDI cannot describe ends here, leaving just the background filled above.
  if (!GetObjectA(s.image, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, s.image);
  const int x = centre ? (r.right - bm.bmWidth) / 2 : 0;
  const int y = centre ? (r.bottom - bm.bmHeight) / 2 : 0;
  BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before the DC goes, because its owner cannot select it
  // elsewhere or delete it while it is still selected.
  SelectObject(mem, old);
  DeleteDC(mem);
}

// The rectangle and frame kinds: a colour, and whether it fills or only outlines.
struct FrameKind {
  DWORD type;
  // A COLOR_ index rather than an RGB value; it is looked up at each paint, so the frames follow
  // changes to the system colours.
  int color;
  bool fill;
};
constexpr FrameKind kFrames[] = {
    {SS_BLACKRECT, COLOR_WINDOWFRAME, true}, {SS_GRAYRECT, COLOR_BTNSHADOW, true},
    {SS_WHITERECT, COLOR_WINDOW, true},      {SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
    {SS_GRAYFRAME, COLOR_BTNSHADOW, false},  {SS_WHITEFRAME, COLOR_WINDOW, false},
};

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    RECT r;
    GetClientRect(hwnd, &r);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // The type bits hold one number, not separate flags, so kinds are compared for equality.
    // SS_ICON is 3 and SS_RIGHT is 2, so a bit test for SS_RIGHT would also match icons.
    const DWORD type = style & SS_TYPEMASK;
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    bool done = false;
    for (const FrameKind& f : kFrames) {
      if (f.type != type) continue;
      if (f.fill) {
        FillRect(hdc, &r, GetSysColorBrush(f.color));
      } else {
        FrameRect(hdc, &r, GetSysColorBrush(f.color));
      }
      done = true;
    }
    // Kinds from the table are finished already; the empty branch keeps them from falling through
    // to the text case at the end.
    if (done) {
    } else if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT || type == SS_ETCHEDFRAME) {
      RECT e = r;
      DrawEdge(hdc, &e, EDGE_ETCHED, type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT);
    } else if (type == SS_ICON || type == SS_BITMAP) {
      DrawImageKind(hwnd, hdc, r, style, StateOf<StaticState>(hwnd));
    } else if (type == SS_OWNERDRAW) {
      const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
      DRAWITEMSTRUCT dis{ODT_STATIC, id, 0, ODA_DRAWENTIRE, ControlEnabled(hwnd) ? 0u : ODS_DISABLED, hwnd, hdc, r, 0};
      // SendMessageA returns only after the parent has handled the message, so dis can live on the
      // stack and the DC stays valid while the parent draws. The control's font is already
      // selected.
      if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
    } else {
      DrawTextKind(hwnd, hdc, r, style);
    }
    // The sunken edge goes on last, because the content drawn above would cover it.
    if (style & SS_SUNKEN) {
      RECT e = r;
      DrawEdge(hdc, &e, BDR_SUNKENOUTER, BF_RECT);
    }
    // Puts the earlier font back, which matters most for a DC that belongs to the caller and
    // outlives this paint.
    SelectObject(hdc, oldFont);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_NCHITTEST:
      // HTTRANSPARENT passes the mouse on to a window underneath in the same thread, so a label
      // does not block what it covers.
      return Notifies(hwnd) ? DefWindowProcA(hwnd, msg, wParam, lParam) : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (Notifies(hwnd)) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    // A double-click arrives after an ordinary press, so the parent gets STN_CLICKED first and
    // then STN_DBLCLK.
    case WM_LBUTTONDBLCLK:
      if (Notifies(hwnd)) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
      StaticState& s = StateOf<StaticState>(hwnd);
      HANDLE old = s.image;
      // The two messages carry the handle differently: STM_SETICON in wParam, STM_SETIMAGE in
      // lParam with the image type in wParam. The old handle is returned so that the caller can
      // release it.
      s.image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
      s.imageType = msg == STM_SETICON ? 1 /* IMAGE_ICON */ : static_cast<UINT>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(StateOf<StaticState>(hwnd).image);
    case WM_SETTEXT: {
      // The default handler stores the text first; the repaint requested afterwards then reads the
      // new text.
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT:
    // For WM_PRINTCLIENT wParam is the DC to draw into; for WM_PAINT it is normally 0, which sends
    // Paint to BeginPaint.
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// The predicate holds for exactly the windows that StaticProc makes transparent to hit testing, so
// it and Notifies must keep testing the same style bit.
void RegisterStatic() {
  RegisterBuiltIn("STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC,
                  [](const Window& w) { return !(w.style & SS_NOTIFY); });
}

}  // namespace plat::wm::controls
