// BUTTON: push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons.
// Keeps the check and push state, the default-button style the dialog manager switches and
// the BN_CLICKED notification, and paints each kind through a table of painters. Push
// buttons take their brush from WM_CTLCOLORBTN; check boxes, radio buttons and group boxes
// from WM_CTLCOLORSTATIC, as the platform's do.
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// What a button remembers between messages, reached through StateOf. The kind isn't kept here: it
// is read from the window style each time, so a BM_SETSTYLE takes effect at once.
struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
  // Set by BM_SETIMAGE, which returns the previous handle to the sender instead of deleting it.
  HANDLE image = nullptr;
};

// What differs by kind outside painting: the answer to WM_GETDLGCODE and the limit SetCheck
// applies.
struct ButtonKind {
  LRESULT dlgCode;
  UINT maxCheck;  // the largest check state the kind holds
};

// Indexed by the style's BS_TYPEMASK bits.
constexpr ButtonKind kKinds[] = {
    {DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, BST_UNCHECKED},  // BS_PUSHBUTTON
    {DLGC_BUTTON | DLGC_DEFPUSHBUTTON, BST_UNCHECKED},    // BS_DEFPUSHBUTTON
    {DLGC_BUTTON, BST_CHECKED},                           // BS_CHECKBOX
    {DLGC_BUTTON, BST_CHECKED},                           // BS_AUTOCHECKBOX
    {DLGC_BUTTON | DLGC_RADIOBUTTON, BST_CHECKED},        // BS_RADIOBUTTON
    {DLGC_BUTTON, BST_INDETERMINATE},                     // BS_3STATE
    {DLGC_BUTTON, BST_INDETERMINATE},                     // BS_AUTO3STATE
    {DLGC_STATIC, BST_UNCHECKED},                         // BS_GROUPBOX
    {DLGC_BUTTON, BST_UNCHECKED},                         // BS_USERBUTTON
    {DLGC_BUTTON | DLGC_RADIOBUTTON, BST_CHECKED},        // BS_AUTORADIOBUTTON
    {DLGC_BUTTON, BST_UNCHECKED},                         // BS_PUSHBOX
    {DLGC_BUTTON, BST_UNCHECKED},                         // BS_OWNERDRAW
};

UINT TypeOf(HWND hwnd) { return static_cast<UINT>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

// The mask lets through 0 to 15 but the table has 12 entries, so 12 to 15 are treated as push
// buttons.
const ButtonKind& KindOf(HWND hwnd) {
  UINT t = TypeOf(hwnd);
  return t < sizeof(kKinds) / sizeof(kKinds[0]) ? kKinds[t] : kKinds[0];
}

bool IsRadio(HWND hwnd) {
  UINT t = TypeOf(hwnd);
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// Clamps check to what the kind can hold: BST_INDETERMINATE (2) sent to a plain check box becomes
// 1, and a push button stays at 0. An unchanged state returns early, with no style change and no
// repaint.
void SetCheck(HWND hwnd, UINT check) {
  ButtonState& s = StateOf<ButtonState>(hwnd);
  check = std::min(check, KindOf(hwnd).maxCheck);
  if (s.check == check) return;
  s.check = check;
  if (IsRadio(hwnd)) {
    // A checked radio button is the group's tab stop.
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    style = check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
    SetWindowLongA(hwnd, GWL_STYLE, style);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

// Unchecks the other automatic radio buttons of hwnd's group.
void UncheckGroupSiblings(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  HWND next = hwnd;
  // The walk normally ends when it comes round to hwnd; the limit stops one that never does.
  for (int guard = 0; guard < 1000; ++guard) {
    next = GetNextDlgGroupItem(parent, next, FALSE);
    if (!next || next == hwnd) break;
    // The dialog code is asked first because the low style bits mean something else in other
    // control classes. Only a control that calls itself a radio button has its type bits compared.
    if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (TypeOf(next) == BS_AUTORADIOBUTTON) SendMessageA(next, BM_SETCHECK, BST_UNCHECKED, 0);
    }
  }
}

// Carries out a completed click, from mouse, keyboard or BM_CLICK. The automatic kinds change
// their own check first, so a parent that reads it during BN_CLICKED sees the new state. The other
// kinds only notify and leave the check to the parent.
void Click(HWND hwnd) {
  ButtonState& s = StateOf<ButtonState>(hwnd);
  switch (TypeOf(hwnd)) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, s.check ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: SetCheck(hwnd, (s.check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
      SetCheck(hwnd, BST_CHECKED);
      UncheckGroupSiblings(hwnd);
      break;
    default: break;
  }
  // Kept last because the parent's handler may destroy the button; no state is touched after it.
  NotifyParent(hwnd, BN_CLICKED);
}

// Does nothing when the state is unchanged, so auto-repeated key presses cause no repaints and the
// release paths can call it more than once.
void SetPushed(HWND hwnd, bool pushed) {
  ButtonState& s = StateOf<ButtonState>(hwnd);
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  InvalidateRect(hwnd, nullptr, FALSE);
}


// ---- Painting ------------------------------------------------------------------------------
constexpr int kCheckSize = 13;

// A copy of the state and style that Paint takes once, so a painter works from one consistent
// picture even if the parent alters the button while answering a colour message.
struct PaintState {
  UINT check;
  bool pushed;
  bool focused;
  bool enabled;
  DWORD style;
  HANDLE image;
};

UINT TextFormat(DWORD style, bool centred) {
  UINT f = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask yields four cases. With neither bit
  // set, the caller's default applies: centred for push buttons, left for check boxes and radio
  // buttons.
  switch (style & BS_CENTER) {
    case BS_LEFT: f |= DT_LEFT; break;
    case BS_RIGHT: f |= DT_RIGHT; break;
    case BS_CENTER: f |= DT_CENTER; break;
    default: f |= centred ? DT_CENTER : DT_LEFT; break;
  }
  // DT_VCENTER works only together with DT_SINGLELINE, so wrapped text goes without it.
  if (!(style & BS_MULTILINE)) f |= DT_VCENTER;
  return f;
}

void DrawImage(HDC hdc, const PaintState& st, const RECT& r) {
  if (!st.image) return;
  if (st.style & BS_ICON) {
    // The position is worked out for a 16 by 16 icon: in a content area from 0 to 40 it starts at
    // 12.
    DrawIconEx(hdc, (r.left + r.right - 16) / 2, (r.top + r.bottom - 16) / 2, static_cast<HICON>(st.image), 0, 0, 0,
               nullptr, DI_NORMAL);
    return;
  }
  BITMAP bm{};
  // A handle that GetObjectA can't describe draws nothing.
  if (!GetObjectA(st.image, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, st.image);
  BitBlt(hdc, (r.left + r.right - bm.bmWidth) / 2, (r.top + r.bottom - bm.bmHeight) / 2, bm.bmWidth,
         bm.bmHeight, mem, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory DC before that is deleted; it still belongs to whoever set
  // it.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PaintPush(HWND hwnd, HDC hdc, RECT r, const PaintState& st) {
  // The returned brush isn't used: the face is filled with the button colour below.
  ParentBrush(hwnd, hdc, WM_CTLCOLORBTN);
  const bool isDefault = (st.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  // A push-like check box or radio button stays down while it is checked, not only while it is
  // pressed.
  const bool down = st.pushed || ((st.style & BS_PUSHLIKE) && st.check);
  FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
  if (isDefault) {
    // The default button wears a black frame around its edge.
    FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    // Moves the edge and content inside the black frame just drawn.
    InflateRect(&r, -1, -1);
  }
  RECT edge = r;
  if (st.pushed && isDefault) {
    FrameRect(hdc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  } else {
    DrawEdge(hdc, &edge, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  }
  RECT content = r;
  // A 75 by 23 default button has shrunk to (1,1)-(74,22) by now, so its content is (4,4)-(71,19),
  // and one pixel further right and down while it is down.
  InflateRect(&content, -3, -3);
  if (down) OffsetRect(&content, 1, 1);
  if (st.style & (BS_BITMAP | BS_ICON)) {
    DrawImage(hdc, st, content);
  } else {
    ControlTextOut(hdc, ControlText(hwnd), content, TextFormat(st.style, true), st.enabled);
  }
  if (st.focused) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(hdc, &focus);
  }
}

// Check boxes and radio buttons: the glyph box beside the text.
void PaintCheckOrRadio(HWND hwnd, HDC hdc, RECT r, const PaintState& st, bool radio) {
  // Push-like kinds keep their own check behaviour but borrow the push button's looks.
  if (st.style & BS_PUSHLIKE) {
    PaintPush(hwnd, hdc, r, st);
    return;
  }
  HBRUSH back = ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
  FillRect(hdc, &r, back);
  const bool glyphRight = (st.style & BS_LEFTTEXT) != 0;
  // Centres the glyph vertically: in a height of 20, (20 - 13) / 2 gives 3, so the box runs from 3
  // to 16.
  const int top = r.top + (r.bottom - r.top - kCheckSize) / 2;
  RECT box{glyphRight ? r.right - kCheckSize : r.left, top, 0, top + kCheckSize};
  box.right = box.left + kCheckSize;
  if (radio) {
    RadioGlyph(hdc, box, st.check == BST_CHECKED, st.pushed || !st.enabled);
  } else {
    const bool faded = st.pushed || !st.enabled || st.check == BST_INDETERMINATE;
    SunkenBox(hdc, box, faded ? COLOR_BTNFACE : COLOR_WINDOW);
    if (st.check != BST_UNCHECKED) {
      const bool gray = !st.enabled || st.check == BST_INDETERMINATE;
      CheckGlyph(hdc, box, GetSysColor(gray ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
  }
  RECT text = r;
  if (glyphRight) {
    // Four pixels separate glyph and text. In a width of 100, a glyph on the right fills 87 to 100
    // and the text ends at 83; on the left it fills 0 to 13 and the text starts at 17.
    text.right = box.left - 4;
  } else {
    text.left = box.right + 4;
  }
  std::string label = ControlText(hwnd);
  ControlTextOut(hdc, label, text, TextFormat(st.style, false), st.enabled);
  if (st.focused && !label.empty()) {
    RECT focus = text;
    // Only measures the label, so that the focus rectangle hugs the text and not the whole text
    // area.
    DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &focus, TextFormat(st.style, false) | DT_CALCRECT);
    // DT_CALCRECT keeps the top; centre the measured line where it was drawn.
    const int h = focus.bottom - focus.top;
    focus.top = text.top + (text.bottom - text.top - h) / 2;
    focus.bottom = focus.top + h;
    InflateRect(&focus, 1, 1);
    // Growing the rectangle by a pixel can push it past the client area, so it is cut back to it.
    IntersectRect(&focus, &focus, &r);
    DrawFocusRect(hdc, &focus);
  }
}

void PaintCheck(HWND hwnd, HDC hdc, RECT r, const PaintState& st) { PaintCheckOrRadio(hwnd, hdc, r, st, false); }
void PaintRadio(HWND hwnd, HDC hdc, RECT r, const PaintState& st) { PaintCheckOrRadio(hwnd, hdc, r, st, true); }

void PaintGroup(HWND hwnd, HDC hdc, RECT r, const PaintState& st) {
  // A group box frames its siblings: it paints its frame and caption only, never its inside.
  HBRUSH back = ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
  std::string label = ControlText(hwnd);
  TEXTMETRICA tm{};
  GetTextMetricsA(hdc, &tm);
  RECT frame = r;
  // Lowers the top edge by half a text line so that it runs through the middle of the caption:
  // with a text height of 16 it lies at 8.
  frame.top += tm.tmHeight / 2;
  DrawEdge(hdc, &frame, EDGE_ETCHED, BF_RECT);
  if (label.empty()) return;
  RECT text{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
  RECT used = text;
  DrawTextA(hdc, label.c_str(), static_cast<int>(label.size()), &used, DT_SINGLELINE | DT_CALCRECT);
  used.left -= 2;
  used.right += 2;
  // Wipes the frame line behind the caption, with two pixels to spare on each side, before the
  // text goes on top.
  FillRect(hdc, &used, back);
  ControlTextOut(hdc, label, text, DT_SINGLELINE | DT_LEFT, st.enabled);
}

// Owner-drawn buttons: the parent paints, told the state in a DRAWITEMSTRUCT.
void PaintOwner(HWND hwnd, HDC hdc, RECT r, const PaintState& st) {
  UINT state = (st.pushed ? ODS_SELECTED : 0) | (st.focused ? ODS_FOCUS : 0) | (st.enabled ? 0 : ODS_DISABLED);
  const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  DRAWITEMSTRUCT dis{ODT_BUTTON, id, 0, ODA_DRAWENTIRE, state, hwnd, hdc, r, 0};
  ParentBrush(hwnd, hdc, WM_CTLCOLORBTN);
  // The message is sent, not posted, so dis can live on the stack until the parent has drawn.
  // Without a parent nothing is drawn.
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
}

using Painter = void (*)(HWND, HDC, RECT, const PaintState&);
// Indexed by the style's BS_TYPEMASK bits, as kKinds.
constexpr Painter kPainters[] = {
    PaintPush,   // BS_PUSHBUTTON
    PaintPush,   // BS_DEFPUSHBUTTON
    PaintCheck,  // BS_CHECKBOX
    PaintCheck,  // BS_AUTOCHECKBOX
    PaintRadio,  // BS_RADIOBUTTON
    PaintCheck,  // BS_3STATE
    PaintCheck,  // BS_AUTO3STATE
    PaintGroup,  // BS_GROUPBOX
    PaintPush,   // BS_USERBUTTON
    PaintRadio,  // BS_AUTORADIOBUTTON
    PaintPush,   // BS_PUSHBOX
    PaintOwner,  // BS_OWNERDRAW
};

// Paints into the DC it is given, or else brackets the work with BeginPaint and EndPaint. It
// gathers the PaintState, selects the control's font and picks the painter by type.
LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    ButtonState& s = StateOf<ButtonState>(hwnd);
    // The stored flag alone isn't enough: the focus mark also needs the window to hold the focus
    // right now.
    PaintState st{s.check, s.pushed, s.focused && GetFocus() == hwnd, ControlEnabled(hwnd),
                  static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), s.image};
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    UINT t = st.style & BS_TYPEMASK;
    kPainters[t < sizeof(kPainters) / sizeof(kPainters[0]) ? t : 0](hwnd, hdc, client, st);
    // Puts the old font back before the DC is returned to its source.
    SelectObject(hdc, oldFont);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      StateOf<ButtonState>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: return KindOf(hwnd).dlgCode;
    case BM_GETCHECK: return StateOf<ButtonState>(hwnd).check;
    case BM_SETCHECK: SetCheck(hwnd, static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE: {
      ButtonState& s = StateOf<ButtonState>(hwnd);
      // The check takes the low two bits and the flags lie above it: checked (1) with focus (8)
      // gives 9.
      return s.check | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE: {
      LONG style = GetWindowLongA(hwnd, GWL_STYLE);
      // Replaces the type bits only; alignment, tab stop and the other style bits stay. The check
      // state isn't touched either.
      style = (style & ~static_cast<LONG>(BS_TYPEMASK)) | static_cast<LONG>(wParam & BS_TYPEMASK);
      SetWindowLongA(hwnd, GWL_STYLE, style);
      if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(StateOf<ButtonState>(hwnd).image);
    case BM_SETIMAGE: {
      ButtonState& s = StateOf<ButtonState>(hwnd);
      HANDLE old = s.image;
      s.image = reinterpret_cast<HANDLE>(lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_CLICK:
      // A button whose top-level window is disabled, as behind a modal dialog, ignores the click
      // as well.
      if (!IsWindowEnabled(hwnd) || !IsWindowEnabled(GetAncestor(hwnd, GA_ROOT))) return 0;
      SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      // Taking the focus notifies other windows, and one of their handlers may have destroyed this
      // button.
      if (!IsWindow(hwnd)) return 0;
      SetPushed(hwnd, false);
      // Capture is given up before Click, so that a parent that opens a dialog from BN_CLICKED
      // doesn't run it with the mouse still captured.
      if (GetCapture() == hwnd) ReleaseCapture();
      Click(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (TypeOf(hwnd) == BS_GROUPBOX) return 0;
      SetFocus(hwnd);
      SetCapture(hwnd);
      SetPushed(hwnd, true);
      return 0;
    case WM_LBUTTONUP: {
      ButtonState& s = StateOf<ButtonState>(hwnd);
      // Saved first, because SetPushed clears the flag that decides whether this release is a
      // click.
      bool was = s.pushed;
      SetPushed(hwnd, false);
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT client;
      GetClientRect(hwnd, &client);
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Letting go outside the button cancels the click. Capture still delivers such a release,
      // with coordinates that can be negative, hence the signed GET_X_LPARAM.
      if (was && PtInRect(&client, pt)) Click(hwnd);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) SetPushed(hwnd, true);
      return 0;
    case WM_KEYUP:
      // A space bar that was pressed while another control had the focus is released here without
      // a click.
      if (wParam == VK_SPACE && StateOf<ButtonState>(hwnd).pushed) {
        SetPushed(hwnd, false);
        Click(hwnd);
      }
      return 0;
    case WM_SETFOCUS:
      StateOf<ButtonState>(hwnd).focused = true;
      InvalidateRect(hwnd, nullptr, FALSE);
      if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      StateOf<ButtonState>(hwnd).focused = false;
      // Losing the focus cancels a press in progress, so a later key release or button release
      // doesn't click.
      SetPushed(hwnd, false);
      InvalidateRect(hwnd, nullptr, FALSE);
      if (GetWindowLongA(hwnd, GWL_STYLE) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
      return 0;
    // Another window took the mouse, or it was released, so the press is dropped without a click.
    case WM_CAPTURECHANGED:
      SetPushed(hwnd, false);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_NCHITTEST:
      if (TypeOf(hwnd) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_PAINT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return TRUE;  // every painter fills its client area
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterButton() {
  // CS_DBLCLKS turns the second press of a quick pair into WM_LBUTTONDBLCLK, which ButtonProc
  // treats as an ordinary press, so both count. The predicate must pick the same windows for which
  // ButtonProc answers HTTRANSPARENT.
  RegisterBuiltIn("BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW,
                  [](const Window& w) { return (w.style & BS_TYPEMASK) == BS_GROUPBOX; });
}

}  // namespace plat::wm::controls
