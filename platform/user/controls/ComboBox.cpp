// COMBOBOX: keeps its item list, item data, current selection and (drop-down list) text,
// which is always the selected item's (WM_SETTEXT is refused there, as a list has no edit);
// reports CBN_SELCHANGE for keyboard selection and CBN_EDITCHANGE for typed text. Owner-drawn
// (fixed) combos measure once with WM_MEASUREITEM, paint the selection field through
// WM_DRAWITEM and report removed items with WM_DELETEITEM; without CBS_HASSTRINGS their items
// are the caller's values, searched by value. The drop-down kinds open their list (see
// ComboDrop) from the mouse, F4, Alt+Up/Down and CB_SHOWDROPDOWN. Sorting an owner-drawn combo
// without strings (WM_COMPAREITEM) is not done: such items keep their insertion order.
#include <algorithm>
#include <cstring>

#include "platform/user/controls/ComboDrop.h"
#include "platform/user/controls/ComboState.h"
#include "platform/user/controls/ControlPaint.h"

namespace plat::wm::controls {

// Both WM_CREATE and WM_WINDOWPOSCHANGING take the closed window's height from here, so they agree
// on it: a field height of 18 gives a window of 24.
int ComboWindowHeight(const ComboState& s) { return s.fieldHeight + 6; }

// An invalid index clears both the selection and the text. The text goes straight to
// DefWindowProcA because the combo's own WM_SETTEXT handler refuses it for a drop-down list. No
// notification is sent here; callers that act for the user send CBN_SELCHANGE themselves.
void ComboSelect(HWND hwnd, ComboState& s, int index) {
  s.current = s.items.valid(index) ? index : CB_ERR;
  std::string text = s.items.valid(s.current) ? s.items.at(s.current).text : std::string();
  DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  InvalidateRect(hwnd, nullptr, TRUE);
}

namespace {

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool OwnerDrawn(HWND hwnd) { return (Style(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0; }
bool HasStrings(HWND hwnd) { return !OwnerDrawn(hwnd) || (Style(hwnd) & CBS_HASSTRINGS); }

void Measure(HWND hwnd, ComboState& s) {
  // Both heights get a default from the font first (a font height of 13 gives 15), and the
  // structures sent below start from it, so a parent that ignores WM_MEASUREITEM leaves usable
  // values.
  s.itemHeight = s.fieldHeight = ControlFontHeight(hwnd) + 2;
  if (!OwnerDrawn(hwnd)) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  // The field first (item -1), then the list items; a fixed combo asks once for all items.
  MEASUREITEMSTRUCT field{ODT_COMBOBOX, id, static_cast<UINT>(-1), 0, static_cast<UINT>(s.fieldHeight), 0};
  SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&field));
  s.fieldHeight = static_cast<int>(field.itemHeight);
  MEASUREITEMSTRUCT item{ODT_COMBOBOX, id, 0, 0, static_cast<UINT>(s.itemHeight), 0};
  SendMessageA(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&item));
  s.itemHeight = static_cast<int>(item.itemHeight);
}

// Tells the owner an item is going: owner-drawn combos always, others when it holds a value.
void Deleted(HWND hwnd, int index, ULONG_PTR data) {
  if (!OwnerDrawn(hwnd) && data == 0) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  DELETEITEMSTRUCT del{ODT_COMBOBOX, id, static_cast<UINT>(index), hwnd, data};
  SendMessageA(parent, WM_DELETEITEM, id, reinterpret_cast<LPARAM>(&del));
}

void DeleteAll(HWND hwnd, ComboState& s) {
  // The items are moved out and the member cleared before the parent hears of any, so a
  // WM_DELETEITEM handler that queries the combo finds it empty. They are reported from last to
  // first.
  StringList gone = std::move(s.items);
  s.items.clear();
  for (int i = gone.count() - 1; i >= 0; --i) Deleted(hwnd, i, gone.at(i).data);
}

// Owner-drawn combos without strings search their values, the first equal one after `after`.
int FindValue(const ComboState& s, int after, ULONG_PTR value) {
  const int n = s.items.count();
  for (int k = 1; k <= n; ++k) {
    // The search wraps and tests the starting item last: with 4 items and after = 2 it visits 3,
    // 0, 1, 2, and with after = -1 it visits 0, 1, 2, 3. An empty list never enters the loop, so
    // there is no division by zero.
    const int i = ((after < 0 ? -1 : after) + k) % n;
    if (s.items.at(i).data == value) return i;
  }
  return CB_ERR;
}

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  // A caller's DC is painted on directly; BeginPaint and EndPaint are paired only when none was
  // given.
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    ComboState& s = StateOf<ComboState>(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    const bool enabled = ControlEnabled(hwnd);
    HBRUSH back = ParentBrush(hwnd, hdc, WM_CTLCOLOREDIT);
    RECT field = r;
    FillRect(hdc, &field, enabled ? back : GetSysColorBrush(COLOR_BTNFACE));
    // BF_ADJUST shrinks field to the inside of the sunken edge. The button and text rectangles
    // below are cut from that smaller rectangle, and ComboDrop::buttonRect has to match it.
    DrawEdge(hdc, &field, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    RECT button{field.right - kScrollBarSize, field.top, field.right, field.bottom};
    FillRect(hdc, &button, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = button;
    DrawEdge(hdc, &edge, s.dropped ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const int ax = (button.left + button.right) / 2;
    const int ay = (button.top + button.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    // Draws the arrow as four shrinking rows. LineTo leaves out its end point, so row 0 covers
    // ax-3 to ax+3, which is 7 pixels, and the next rows 5, 3 and 1.
    for (int k = 0; k < 4; ++k) {
      MoveToEx(hdc, ax - 3 + k, ay - 1 + k, nullptr);
      LineTo(hdc, ax + 4 - k, ay - 1 + k);
    }
    // The pen has to be out of the DC before it can be deleted.
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
    RECT text{field.left, field.top, button.left, field.bottom};
    const bool focused = GetFocus() == hwnd;
    const bool list = (Style(hwnd) & 3) == CBS_DROPDOWNLIST;
    if (OwnerDrawn(hwnd)) {
      const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
      UINT state = ODS_COMBOBOXEDIT | (focused && list ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      // With nothing selected the parent still gets WM_DRAWITEM, with item id -1 and data 0, so
      // that it can paint an empty field.
      const ULONG_PTR data = s.items.valid(s.current) ? s.items.at(s.current).data : 0;
      DRAWITEMSTRUCT dis{ODT_COMBOBOX, id, static_cast<UINT>(s.current), ODA_DRAWENTIRE, state, hwnd, hdc, text, data};
      if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
    } else {
      if (focused && list) {
        FillRect(hdc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      RECT inner = text;
      inner.left += 2;
      ControlTextOut(hdc, ControlText(hwnd), inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT, enabled);
      if (focused && list) DrawFocusRect(hdc, &text);
    }
    SelectObject(hdc, oldFont);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

DWORD Kind(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & 3; }

void Select(HWND hwnd, ComboState& s, int index) { ComboSelect(hwnd, s, index); }

// Bit 29 of a key message's lParam is set while Alt is down. The sys flag separates WM_SYSKEYDOWN,
// where Alt+Up or Alt+Down counts, from WM_KEYDOWN, where only F4 does.
bool Toggles(WPARAM vk, LPARAM lParam, bool sys) {
  const bool alt = (static_cast<DWORD>(lParam) & (1u << 29)) != 0;
  return sys ? alt && (vk == VK_UP || vk == VK_DOWN) : vk == VK_F4;
}

LRESULT CALLBACK ComboItems(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Lets ComboItems change the state first, then brings an open list into line with it. Item changes
// rebuild the list's rows, while selection changes only move its highlight. A message that alters
// items or selection from outside needs a case here too, or an open list goes stale.
LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = ComboItems(hwnd, msg, wParam, lParam);
  switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_SETITEMDATA: {
      // An open list shows the items as they are now.
      ComboState& s = StateOf<ComboState>(hwnd);
      if (s.dropped) ComboDrop::refill(hwnd, s);
      break;
    }
    case CB_SETCURSEL:
    case CB_SELECTSTRING: {
      ComboState& s = StateOf<ComboState>(hwnd);
      // s.current is used rather than wParam because ComboItems has already validated it; -1
      // removes the highlight.
      if (s.dropped) SendMessageA(s.list, LB_SETCURSEL, static_cast<WPARAM>(s.current), 0);
      break;
    }
    default: break;
  }
  return result;
}

LRESULT CALLBACK ComboItems(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ComboState& s = StateOf<ComboState>(hwnd);
  // Call this only for messages whose lParam is a string pointer. In a combo without strings
  // lParam is a plain value and must not be read as text; null gives an empty string.
  auto text = [&] { return std::string(lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); };
  bool sorted = (GetWindowLongA(hwnd, GWL_STYLE) & CBS_SORT) != 0;
  switch (msg) {
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
      // Enter and Escape close an open list instead of ending the dialog.
      const auto* m = reinterpret_cast<const MSG*>(lParam);
      // lParam is null when the dialog code is asked for without a particular message, hence the
      // test of m.
      if (s.dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_CREATE: {
      // Measuring comes first because ComboWindowHeight below depends on fieldHeight.
      Measure(hwnd, s);
      // A drop-down combo is as tall as its selection field; the height it was created with
      // and its scroll bar styles belong to the list it drops.
      if (Kind(hwnd) != CBS_SIMPLE) {
        const DWORD style = Style(hwnd);
        if (style & (WS_VSCROLL | WS_HSCROLL)) {
          SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
        }
        RECT r;
        GetWindowRect(hwnd, &r);
        // What is left of the creation height becomes the list's room: created 120 high with a
        // field height of 18, the window shrinks to 24 and listRoom is 96. It can be negative for
        // a short window; ComboDrop::placement copes with that.
        s.listRoom = (r.bottom - r.top) - ComboWindowHeight(s);
        // This call comes back as WM_WINDOWPOSCHANGING, but with the exact field height, so
        // listRoom is not overwritten there. SWP_FRAMECHANGED makes the removal of the scroll bar
        // styles take effect.
        SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, ComboWindowHeight(s),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ComboDrop::create(hwnd, s);
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGING: {
      // Sizing a drop-down combo sizes its list: the window keeps the field's height.
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      // Before WM_CREATE has measured, fieldHeight is 0 and sizes pass through unchanged. A
      // request for exactly the closed height also leaves listRoom alone, so only a different
      // height resizes the list.
      if (Kind(hwnd) != CBS_SIMPLE && pos && !(pos->flags & SWP_NOSIZE) && s.fieldHeight > 0 &&
          pos->cy != ComboWindowHeight(s)) {
        s.listRoom = pos->cy - ComboWindowHeight(s);
        pos->cy = ComboWindowHeight(s);
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_DESTROY:
      // The list window goes before the items, so no open list remains while the parent handles
      // the WM_DELETEITEM messages.
      ComboDrop::destroy(s);
      DeleteAll(hwnd, s);
      return 0;
    case CB_ADDSTRING: {
      if (!HasStrings(hwnd)) {
        int at = s.items.add("", false);
        s.items.at(at).data = static_cast<ULONG_PTR>(lParam);
        return at;
      }
      int at = s.items.add(text(), sorted);
      // A sorted add can land at or above the selected item and push it down one: with current 2
      // and the new item at 1, current becomes 3. With no selection, -1 is below any position and
      // stays.
      if (s.current >= at) ++s.current;
      return at;
    }
    case CB_INSERTSTRING: {
      // The caller's position is used as given, even with CBS_SORT; only CB_ADDSTRING sorts.
      int at = s.items.insert(static_cast<int>(static_cast<INT>(wParam)), HasStrings(hwnd) ? text() : std::string());
      if (at >= 0 && !HasStrings(hwnd)) s.items.at(at).data = static_cast<ULONG_PTR>(lParam);
      if (at >= 0 && s.current >= at) ++s.current;
      return at < 0 ? CB_ERR : at;
    }
    case CB_DELETESTRING: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i)) return CB_ERR;
      // The value is copied out first because the item no longer exists when the parent is told
      // about it.
      const ULONG_PTR data = s.items.at(i).data;
      s.items.remove(i);
      Deleted(hwnd, i, data);
      if (s.current == i) {
        // A drop-down list shows no text once its selected item is gone.
        if (Kind(hwnd) == CBS_DROPDOWNLIST) {
          Select(hwnd, s, CB_ERR);
        } else {
          // The other kinds have text of their own, so only the selection is dropped and the text
          // stays.
          s.current = CB_ERR;
        }
      } else if (s.current > i) {
        // The selected item moved up one place: with current 3, deleting item 1 leaves it at 2.
        --s.current;
      }
      return s.items.count();
    }
    case CB_RESETCONTENT:
      DeleteAll(hwnd, s);
      // Also empties the text, so no kind keeps the name of an item that is gone.
      Select(hwnd, s, CB_ERR);
      return CB_OKAY;
    case CB_GETCOUNT: return s.items.count();
    case CB_GETCURSEL: return s.current;
    case CB_SETCURSEL: {
      int i = static_cast<int>(static_cast<INT>(wParam));
      Select(hwnd, s, i);
      // Passing -1 clears the selection and still returns CB_ERR, so that result does not by
      // itself mean nothing changed. The parent is not notified.
      return s.items.valid(i) ? i : CB_ERR;
    }
    case CB_GETLBTEXTLEN: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? static_cast<LRESULT>(s.items.at(i).text.size()) : CB_ERR;
    }
    case CB_GETLBTEXT: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i) || !lParam) return CB_ERR;
      if (!HasStrings(hwnd)) {
        // Items without strings give their value, as the platform's do.
        ULONG_PTR v = s.items.at(i).data;
        std::memcpy(reinterpret_cast<void*>(lParam), &v, sizeof v);
        return static_cast<LRESULT>(sizeof v);
      }
      // The caller sizes the buffer with CB_GETLBTEXTLEN, as the platform requires.
      const std::string& t = s.items.at(i).text;
      // The extra byte is the terminator, which the result leaves out: "abc" writes 4 bytes and
      // returns 3.
      std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
      // Without strings lParam is the value to look for, and the exact and prefix searches are the
      // same.
      if (!HasStrings(hwnd)) return FindValue(s, static_cast<int>(static_cast<INT>(wParam)), static_cast<ULONG_PTR>(lParam));
      return s.items.find(static_cast<int>(static_cast<INT>(wParam)), text(), msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      int i = HasStrings(hwnd) ? s.items.find(static_cast<int>(static_cast<INT>(wParam)), text(), false)
                               : FindValue(s, static_cast<int>(static_cast<INT>(wParam)), static_cast<ULONG_PTR>(lParam));
      // A failed search leaves the selection as it was, unlike CB_SETCURSEL with a bad index,
      // which clears it.
      if (i < 0) return CB_ERR;
      Select(hwnd, s, i);
      return i;
    }
    case CB_GETITEMDATA: {
      int i = static_cast<int>(wParam);
      return s.items.valid(i) ? static_cast<LRESULT>(s.items.at(i).data) : CB_ERR;
    }
    case CB_SETITEMDATA: {
      int i = static_cast<int>(wParam);
      if (!s.items.valid(i)) return CB_ERR;
      s.items.at(i).data = static_cast<ULONG_PTR>(lParam);
      return CB_OKAY;
    }
    case CB_SHOWDROPDOWN:
      if (wParam) {
        ComboDrop::open(hwnd, s);
      } else {
        // Hiding by message counts as a cancel: the highlighted row is not taken over.
        ComboDrop::close(hwnd, s, false);
      }
      return TRUE;
    case CB_SETMINVISIBLE:
      if (static_cast<INT>(wParam) <= 0) return FALSE;
      s.minVisible = static_cast<int>(wParam);
      return TRUE;
    case CB_GETMINVISIBLE: return s.minVisible > 0 ? s.minVisible : 30;
    case CB_GETCOMBOBOXINFO: {
      auto* info = reinterpret_cast<COMBOBOXINFO*>(lParam);
      // The caller must fill in cbSize beforehand; any other size is refused and nothing is
      // written.
      if (!info || info->cbSize != sizeof(COMBOBOXINFO)) return FALSE;
      RECT client;
      GetClientRect(hwnd, &client);
      info->rcButton = Kind(hwnd) == CBS_SIMPLE ? RECT{} : ComboDrop::buttonRect(hwnd);
      // The item rectangle lies inside the 2-pixel edge and stops at the button. A simple combo
      // has no button, so its rectangle runs to the right edge.
      info->rcItem = RECT{client.left + 2, client.top + 2, Kind(hwnd) == CBS_SIMPLE ? client.right - 2 : info->rcButton.left, client.bottom - 2};
      info->stateButton = Kind(hwnd) == CBS_SIMPLE ? STATE_SYSTEM_INVISIBLE : (s.dropped ? STATE_SYSTEM_PRESSED : 0);
      info->hwndCombo = hwnd;
      // A drop-down list has no edit, so the combo stands for its own item window; the other kinds
      // report none.
      info->hwndItem = Kind(hwnd) == CBS_DROPDOWNLIST ? hwnd : nullptr;
      info->hwndList = s.list;
      return TRUE;
    }
    case CB_GETDROPPEDSTATE: return s.dropped ? TRUE : FALSE;
    case CB_SETDROPPEDWIDTH: {
      RECT r;
      GetWindowRect(hwnd, &r);
      // Never narrower than the combo itself.
      s.droppedWidth = std::max(static_cast<int>(wParam), static_cast<int>(r.right - r.left));
      return s.droppedWidth;
    }
    case CB_GETDROPPEDWIDTH: {
      RECT r;
      GetWindowRect(hwnd, &r);
      // Compared again on reading, since the combo may have been widened after the width was set:
      // 120 stored and a combo now 150 wide gives 150.
      return std::max(s.droppedWidth, static_cast<int>(r.right - r.left));
    }
    case CB_SETITEMHEIGHT: {
      const int h = static_cast<int>(lParam);
      // Heights from 1 to 255 are accepted. A wParam of -1 addresses the selection field, and any
      // other value the one height shared by all list items.
      if (h <= 0 || h > 255) return CB_ERR;
      (static_cast<INT>(wParam) == -1 ? s.fieldHeight : s.itemHeight) = h;
      InvalidateRect(hwnd, nullptr, TRUE);
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      // A height of 0 means the combo has not been measured yet, so it is done on demand.
      if (!s.itemHeight) Measure(hwnd, s);
      return static_cast<INT>(wParam) == -1 ? s.fieldHeight : s.itemHeight;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lParam) return CB_ERR;
      if (!s.itemHeight) Measure(hwnd, s);
      RECT r;
      // An open list reports where it really is; a closed one reports where it would open now.
      if (s.dropped) {
        GetWindowRect(s.list, &r);
      } else {
        r = ComboDrop::placement(hwnd, s);
      }
      *reinterpret_cast<RECT*>(lParam) = r;
      return TRUE;
    }
    // A limit of 0 means unlimited, as WM_CHAR tests it. Text already longer is not cut.
    case CB_LIMITTEXT: s.limit = static_cast<size_t>(wParam); return TRUE;
    case WM_SYSKEYDOWN:
      // Closing with Alt+Up or Alt+Down accepts the highlighted row. Other Alt combinations must
      // reach DefWindowProcA, which handles the system keys.
      if (Kind(hwnd) != CBS_SIMPLE && Toggles(wParam, lParam, true)) {
        if (s.dropped) {
          ComboDrop::close(hwnd, s, true);
        } else {
          ComboDrop::open(hwnd, s);
        }
        return 0;
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: {
      // An open list gets the key first and consumes every one. The code below therefore runs only
      // while the list is closed, which is why F4 only has to open here.
      if (ComboDrop::key(hwnd, s, wParam)) return 0;
      if (Kind(hwnd) != CBS_SIMPLE && Toggles(wParam, lParam, false)) {
        ComboDrop::open(hwnd, s);
        return 0;
      }
      int next = s.current;
      if (wParam == VK_DOWN) next = s.items.valid(s.current + 1) ? s.current + 1 : s.current;
      // With no selection, Up picks item 0 just as Down does.
      if (wParam == VK_UP) next = s.current > 0 ? s.current - 1 : (s.current < 0 && s.items.count() ? 0 : s.current);
      if (wParam == VK_HOME && s.items.count()) next = 0;
      if (wParam == VK_END && s.items.count()) next = s.items.count() - 1;
      // At either end next equals current, so the parent gets no CBN_SELCHANGE for a key that
      // moved nothing.
      if (next != s.current && s.items.valid(next)) {
        Select(hwnd, s, next);
        NotifyParent(hwnd, CBN_SELCHANGE);
      }
      return 0;
    }
    case WM_CHAR: {
      if (s.dropped && Kind(hwnd) == CBS_DROPDOWNLIST) {
        // While the list is open typing only moves its highlight; s.current changes when the list
        // is closed with acceptance.
        ComboDrop::typed(hwnd, s, static_cast<char>(wParam));
        return 0;
      }
      if (Kind(hwnd) == CBS_DROPDOWNLIST) {
        // Typing picks the next item starting with the character.
        int i = s.items.find(s.current, std::string(1, static_cast<char>(wParam)), false);
        // If the only match is the item already selected, nothing changed and the parent is not
        // told.
        if (i >= 0 && i != s.current) {
          Select(hwnd, s, i);
          NotifyParent(hwnd, CBN_SELCHANGE);
        }
        return 0;
      }
      std::string t;
      {
        // The inner block releases the table lock once the text is copied, so the parent's
        // handlers called further down do not run with it held.
        auto w = LookupQuiet(hwnd);
        auto lock = LockTable();
        if (w) t = w->text;
      }
      char ch = static_cast<char>(wParam);
      if (ch == '\b') {
        if (!t.empty()) t.pop_back();
      } else if (static_cast<unsigned char>(ch) >= 0x20 && (s.limit == 0 || t.size() < s.limit)) {
        t += ch;
      } else {
        return 0;
      }
      DefWindowProcA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
      NotifyParent(hwnd, CBN_EDITUPDATE);
      // The CBN_EDITUPDATE handler may have destroyed the combo.
      if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_EDITCHANGE);
      return 0;
    }
    case WM_SETFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      // An open list is cancelled first, so the parent hears CBN_SELENDCANCEL and CBN_CLOSEUP
      // before CBN_KILLFOCUS. Those handlers may destroy the combo, hence the check that follows.
      ComboDrop::close(hwnd, s, false);
      if (!IsWindow(hwnd)) return 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      NotifyParent(hwnd, CBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      if (Kind(hwnd) == CBS_SIMPLE) {
        if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) SetFocus(hwnd);
        return 0;
      }
      ComboDrop::mouse(hwnd, s, msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL:
      // The list never takes the focus, so the wheel message arrives here and is passed on.
      if (s.dropped) return SendMessageA(s.list, msg, wParam, lParam);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CAPTURECHANGED:
      // Another window took the pointer (not the list's own bar): the list closes.
      if (s.dropped && !s.scrolling && reinterpret_cast<HWND>(lParam) != hwnd) ComboDrop::close(hwnd, s, false);
      return 0;
    case WM_SETTEXT:
      // A drop-down list has no edit: its text is its selection, which only the list sets.
      if (Kind(hwnd) == CBS_DROPDOWNLIST) return CB_ERR;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_SETFONT:
      DefWindowProcA(hwnd, msg, wParam, lParam);
      // The list gets the font without a redraw; ComboDrop::fill sends it again at each opening.
      if (s.list) SendMessageA(s.list, WM_SETFONT, wParam, FALSE);
      return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    // Claims the background is erased, because Paint fills the whole client area itself; erasing
    // as well would flicker.
    case WM_ERASEBKGND: return TRUE;
    case WM_ENABLE:
      if (!wParam) ComboDrop::close(hwnd, s, false);
      if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterComboBox() {
  // CS_DBLCLKS turns a quick second press into WM_LBUTTONDBLCLK, which is why the mouse code
  // treats that message as a press. The redraw styles repaint the whole field on resizing, as the
  // button sits at the right edge.
  RegisterBuiltIn("COMBOBOX", ComboProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace plat::wm::controls
