// LISTBOX: single-selection item list with item data; LBN_SELCHANGE / LBN_DBLCLK for the
// user's selection when LBS_NOTIFY. Owner-drawn lists (LBS_OWNERDRAWFIXED measures once at
// creation, LBS_OWNERDRAWVARIABLE once per item as it is added) are painted by the owner
// through WM_DRAWITEM: the whole list on WM_PAINT, then only the items whose selection or
// focus changed (ODA_SELECT / ODA_FOCUS), as the platform does. Without LBS_HASSTRINGS their
// items are the caller's values. WM_DELETEITEM tells the owner of every removed item of an
// owner-drawn list, and of items holding a value otherwise. Not kept: multiple selection,
// and sorting an owner-drawn list without strings (WM_COMPAREITEM): such items keep their
// insertion order.
// The same procedure serves as "ComboLBox", the list a combo box drops: its items are copies
// of the combo's, it never takes the focus or the activation, and it draws its owner-drawn
// items as the combo's (ODT_COMBOBOX, the combo's id and handle, to the combo's parent).
#include <algorithm>
#include <cstring>

#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"
#include "platform/user/controls/StringList.h"

namespace plat::wm::controls {

namespace {

struct ListState : ControlState {
  StringList items;
  std::vector<int> heights;  // per item, LBS_OWNERDRAWVARIABLE only
  int current = LB_ERR;
  int top = 0;
  int itemHeight = 0;  // 0 until measured
  bool scrollBar = false;  // created with WS_VSCROLL: the bar comes and goes with the items
  int wheel = 0;           // a partial wheel turn not scrolled yet
  HWND combo = nullptr;    // the combo box that drops this list, if it is one
};

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool OwnerDrawn(HWND hwnd) { return (Style(hwnd) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
bool Variable(HWND hwnd) { return (Style(hwnd) & LBS_OWNERDRAWVARIABLE) != 0; }
bool HasStrings(HWND hwnd) { return !OwnerDrawn(hwnd) || (Style(hwnd) & LBS_HASSTRINGS); }
UINT Id(HWND hwnd) { return static_cast<UINT>(GetDlgCtrlID(hwnd)); }

// Asks the owner for an item's height; returns the default when it answers nothing.
int MeasureItem(HWND hwnd, UINT item, ULONG_PTR data, int height) {
  HWND parent = GetParent(hwnd);
  if (!parent) return height;
  MEASUREITEMSTRUCT mis{ODT_LISTBOX, Id(hwnd), item, 0, static_cast<UINT>(height), data};
  SendMessageA(parent, WM_MEASUREITEM, Id(hwnd), reinterpret_cast<LPARAM>(&mis));
  return std::clamp(static_cast<int>(mis.itemHeight), 1, 255);
}

int HeightOf(HWND hwnd, const ListState& s, int i) {
  if (Variable(hwnd) && i >= 0 && static_cast<size_t>(i) < s.heights.size()) return s.heights[static_cast<size_t>(i)];
  return s.itemHeight;
}

// The item's rectangle in client coordinates (rows above the top one lie above the client).
RECT ItemRect(HWND hwnd, const ListState& s, int i) {
  RECT client;
  GetClientRect(hwnd, &client);
  int y = 0;
  if (i >= s.top) {
    for (int k = s.top; k < i; ++k) y += HeightOf(hwnd, s, k);
  } else {
    for (int k = i; k < s.top; ++k) y -= HeightOf(hwnd, s, k);
  }
  return RECT{client.left, y, client.right, y + HeightOf(hwnd, s, i)};
}

int ItemAt(HWND hwnd, const ListState& s, POINT pt) {
  int y = 0;
  for (int i = s.top; i < s.items.count(); ++i) {
    const int h = HeightOf(hwnd, s, i);
    if (pt.y >= y && pt.y < y + h) return i;
    y += h;
  }
  return LB_ERR;
}

int ClientHeight(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return client.bottom;
}

// The whole items that fit from top down (at least one).
int PageFrom(HWND hwnd, const ListState& s, int top) {
  const int room = ClientHeight(hwnd);
  int used = 0, n = 0;
  for (int i = top; i < s.items.count(); ++i) {
    used += HeightOf(hwnd, s, i);
    if (used > room) break;
    ++n;
  }
  if (!Variable(hwnd) && s.itemHeight > 0) n = room / s.itemHeight;  // also past the last item
  return std::max(1, n);
}

// The lowest top index: the one that shows the last item at the bottom.
int MaxTop(HWND hwnd, const ListState& s) {
  const int n = s.items.count();
  if (n == 0) return 0;
  const int room = ClientHeight(hwnd);
  int used = 0, top = n;
  while (top > 0 && used + HeightOf(hwnd, s, top - 1) <= room) used += HeightOf(hwnd, s, --top);
  return std::min(top, n - 1);
}

// The bar follows the items: a range of one position per item, a page of the items that
// fit, the top index as the position.
void UpdateScroll(HWND hwnd, const ListState& s) {
  if (!s.scrollBar) return;
  UINT mask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (Style(hwnd) & LBS_DISABLENOSCROLL) mask |= SIF_DISABLENOSCROLL;
  SCROLLINFO si{sizeof si, mask, 0, std::max(0, s.items.count() - 1), static_cast<UINT>(PageFrom(hwnd, s, s.top)), s.top, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

void SetTop(HWND hwnd, ListState& s, int top) {
  top = std::clamp(top, 0, MaxTop(hwnd, s));
  if (top != s.top) {
    s.top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  UpdateScroll(hwnd, s);
}

// Scrolls as little as needed to show item i whole.
void ShowItem(HWND hwnd, ListState& s, int i) {
  if (!s.items.valid(i)) return;
  if (i < s.top) {
    SetTop(hwnd, s, i);
    return;
  }
  // Walk the top down until the item's bottom lies inside the client area.
  int bottom = 0;
  for (int k = s.top; k <= i; ++k) bottom += HeightOf(hwnd, s, k);
  int top = s.top;
  while (top < i && bottom > ClientHeight(hwnd)) bottom -= HeightOf(hwnd, s, top++);
  if (top != s.top) SetTop(hwnd, s, top);
}

void Scroll(HWND hwnd, ListState& s, WPARAM wParam) {
  const WORD code = LOWORD(wParam);
  const int page = PageFrom(hwnd, s, s.top);
  switch (code) {
    case SB_LINEUP: SetTop(hwnd, s, s.top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, s, s.top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, s, s.top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, s, s.top + page); break;
    case SB_TOP: SetTop(hwnd, s, 0); break;
    case SB_BOTTOM: SetTop(hwnd, s, s.items.count()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, s, ThumbPos(hwnd, SB_VERT, wParam)); break;
    default: break;
  }
}

UINT ItemState(HWND hwnd, const ListState& s, int i) {
  UINT state = ControlEnabled(hwnd) ? 0u : static_cast<UINT>(ODS_DISABLED);
  if (i == s.current && i >= 0) state |= ODS_SELECTED;
  if (GetFocus() == hwnd && (i == s.current || (i < 0 && s.items.count() == 0))) state |= ODS_FOCUS;
  return state;
}

void DrawOne(HWND hwnd, HDC hdc, ListState& s, int i, UINT action) {
  const bool empty = i < 0;
  RECT r = empty ? RECT{0, 0, 0, s.itemHeight} : ItemRect(hwnd, s, i);
  if (empty) {
    RECT client;
    GetClientRect(hwnd, &client);
    r.right = client.right;
  }
  const UINT state = ItemState(hwnd, s, i);
  if (OwnerDrawn(hwnd)) {
    const ULONG_PTR data = empty ? 0 : s.items.at(i).data;
    // A dropped list's items are the combo's: its owner knows them by the combo.
    HWND item = s.combo ? s.combo : hwnd;
    const UINT id = Id(item);
    const UINT type = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
    DRAWITEMSTRUCT dis{type, id, static_cast<UINT>(i), action, state, item, hdc, r, data};
    if (HWND parent = GetParent(item)) SendMessageA(parent, WM_DRAWITEM, id, reinterpret_cast<LPARAM>(&dis));
    return;
  }
  if (empty) return;
  const bool selected = (state & ODS_SELECTED) != 0;
  if (selected) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkMode(hdc, TRANSPARENT);
  RECT text = r;
  text.left += 2;
  const std::string& t = s.items.at(i).text;
  DrawTextA(hdc, t.c_str(), static_cast<int>(t.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  if (state & ODS_FOCUS) DrawFocusRect(hdc, &r);
}

LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    ListState& s = StateOf<ListState>(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    HBRUSH back = ParentBrush(hwnd, hdc, WM_CTLCOLORLISTBOX);
    FillRect(hdc, &client, ControlEnabled(hwnd) ? back : GetSysColorBrush(COLOR_BTNFACE));
    if (s.items.count() == 0) {
      // An empty owner-drawn list still shows where the focus is.
      if (OwnerDrawn(hwnd) && GetFocus() == hwnd) DrawOne(hwnd, hdc, s, -1, ODA_FOCUS);
    }
    for (int i = s.top; i < s.items.count() && IsWindow(hwnd); ++i) {
      RECT r = ItemRect(hwnd, s, i);
      if (r.top >= client.bottom) break;
      DrawOne(hwnd, hdc, s, i, ODA_DRAWENTIRE);
    }
    SelectObject(hdc, oldFont);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

// Redraws single items after a selection or focus change: the owner is told which change it
// was; plain lists simply repaint.
void RedrawItems(HWND hwnd, ListState& s, std::initializer_list<int> which, UINT action) {
  if (!OwnerDrawn(hwnd) || !IsWindowVisible(hwnd)) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  HDC hdc = GetDC(hwnd);
  if (!hdc) return;
  HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
  for (int i : which) {
    if (IsWindow(hwnd) && s.items.valid(i)) DrawOne(hwnd, hdc, s, i, action);
  }
  if (IsWindow(hwnd)) SelectObject(hdc, oldFont);
  ReleaseDC(hwnd, hdc);
}

void Select(HWND hwnd, ListState& s, int next) {
  const int old = s.current;
  s.current = s.items.valid(next) ? next : LB_ERR;
  if (old != s.current) RedrawItems(hwnd, s, {old, s.current}, ODA_SELECT);
  // The selection is scrolled into view, by the user's keys as by LB_SETCURSEL.
  if (IsWindow(hwnd) && old != s.current) ShowItem(hwnd, s, s.current);
}

// Tells the owner an item is going: owner-drawn lists always, others when it holds a value.
void Deleted(HWND hwnd, int index, ULONG_PTR data) {
  if (!OwnerDrawn(hwnd) && data == 0) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  DELETEITEMSTRUCT del{ODT_LISTBOX, Id(hwnd), static_cast<UINT>(index), hwnd, data};
  SendMessageA(parent, WM_DELETEITEM, Id(hwnd), reinterpret_cast<LPARAM>(&del));
}

void DeleteAll(HWND hwnd, ListState& s) {
  StringList gone = std::move(s.items);
  s.items.clear();
  s.heights.clear();
  s.current = LB_ERR;
  s.top = 0;
  if (s.combo) return;  // the combo owns the items and tells its owner itself
  for (int i = gone.count() - 1; i >= 0; --i) Deleted(hwnd, i, gone.at(i).data);
}

// Places a new item (at -1 appends; sorted lists with strings find their place).
int AddItem(HWND hwnd, ListState& s, int at, LPARAM lParam, bool sorted) {
  const bool strings = HasStrings(hwnd);
  std::string text = strings && lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
  int i = at == -2 ? s.items.add(text, sorted && strings) : s.items.insert(at, text);
  if (i < 0) return LB_ERR;
  if (!strings) s.items.at(i).data = static_cast<ULONG_PTR>(lParam);
  if (s.current >= i) ++s.current;
  if (Variable(hwnd)) {
    s.heights.insert(s.heights.begin() + std::min(static_cast<size_t>(i), s.heights.size()), s.itemHeight);
    s.heights[static_cast<size_t>(i)] = MeasureItem(hwnd, static_cast<UINT>(i), static_cast<ULONG_PTR>(lParam), s.itemHeight);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  if (IsWindow(hwnd)) UpdateScroll(hwnd, s);
  return i;
}

int FindValue(const ListState& s, int after, ULONG_PTR value) {
  const int n = s.items.count();
  for (int k = 1; k <= n; ++k) {
    const int i = ((after < 0 ? -1 : after) + k) % n;
    if (s.items.at(i).data == value) return i;
  }
  return LB_ERR;
}

int Find(HWND hwnd, const ListState& s, WPARAM wParam, LPARAM lParam, bool exact) {
  const int after = static_cast<int>(static_cast<INT>(wParam));
  if (!HasStrings(hwnd)) return FindValue(s, after, static_cast<ULONG_PTR>(lParam));
  return s.items.find(after, lParam ? reinterpret_cast<LPCSTR>(lParam) : "", exact);
}

void UserSelect(HWND hwnd, ListState& s, int next) {
  if (next == s.current || !s.items.valid(next)) return;
  Select(hwnd, s, next);
  if (IsWindow(hwnd) && (Style(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListState& s = StateOf<ListState>(hwnd);
  const int index = static_cast<int>(static_cast<INT>(wParam));
  switch (msg) {
    case WM_CREATE:
      s.itemHeight = ControlFontHeight(hwnd) + 2;
      // A fixed owner-drawn list asks once, for all its items.
      if (Style(hwnd) & LBS_OWNERDRAWFIXED) s.itemHeight = MeasureItem(hwnd, 0, 0, s.itemHeight);
      s.scrollBar = (Style(hwnd) & WS_VSCROLL) != 0;
      UpdateScroll(hwnd, s);
      return 0;
    case WM_SIZE: SetTop(hwnd, s, s.top); return 0;
    case WM_DESTROY: DeleteAll(hwnd, s); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING: return AddItem(hwnd, s, -2, lParam, (Style(hwnd) & LBS_SORT) != 0);
    case LB_INSERTSTRING: return AddItem(hwnd, s, index, lParam, false);
    case LB_DELETESTRING: {
      if (!s.items.valid(index)) return LB_ERR;
      // The owner frees what the item holds while it is still in the list.
      if (!s.combo) Deleted(hwnd, index, s.items.at(index).data);
      if (!IsWindow(hwnd) || !s.items.valid(index)) return LB_ERR;
      s.items.remove(index);
      if (static_cast<size_t>(index) < s.heights.size()) s.heights.erase(s.heights.begin() + index);
      if (s.current == index) {
        s.current = LB_ERR;
      } else if (s.current > index) {
        --s.current;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      SetTop(hwnd, s, s.top);
      return s.items.count();
    }
    case LB_RESETCONTENT:
      DeleteAll(hwnd, s);
      if (!IsWindow(hwnd)) return 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateScroll(hwnd, s);
      return 0;
    case LB_GETCOUNT: return s.items.count();
    case LB_GETCURSEL: return s.current;
    case LB_SETCURSEL:
      Select(hwnd, s, index);
      return s.items.valid(index) || index == -1 ? s.current : LB_ERR;
    case LB_GETSEL: return s.items.valid(index) ? (index == s.current ? 1 : 0) : LB_ERR;
    case LB_GETTEXTLEN:
      if (!s.items.valid(index)) return LB_ERR;
      // Items without strings are their value; LB_GETTEXT copies it whole.
      return HasStrings(hwnd) ? static_cast<LRESULT>(s.items.at(index).text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETTEXT: {
      if (!s.items.valid(index) || !lParam) return LB_ERR;
      if (!HasStrings(hwnd)) {
        ULONG_PTR v = s.items.at(index).data;
        std::memcpy(reinterpret_cast<void*>(lParam), &v, sizeof v);
        return static_cast<LRESULT>(sizeof v);
      }
      // Sized by the caller with LB_GETTEXTLEN, as the platform requires.
      const std::string& t = s.items.at(index).text;
      std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return Find(hwnd, s, wParam, lParam, msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      int i = Find(hwnd, s, wParam, lParam, false);
      if (i < 0) return LB_ERR;
      Select(hwnd, s, i);
      return i;
    }
    case LB_GETITEMDATA: return s.items.valid(index) ? static_cast<LRESULT>(s.items.at(index).data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!s.items.valid(index)) return LB_ERR;
      s.items.at(index).data = static_cast<ULONG_PTR>(lParam);
      return 0;
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
      if (!s.items.valid(index) && index != 0) return LB_ERR;
      // As far as it goes: the last item stays at the bottom.
      SetTop(hwnd, s, index);
      return 0;
    case LB_GETITEMHEIGHT:
      if (Variable(hwnd) && s.items.count() && !s.items.valid(index)) return LB_ERR;
      return HeightOf(hwnd, s, index);
    case LB_SETITEMHEIGHT: {
      const int h = LOWORD(lParam);
      if (h <= 0 || h > 255) return LB_ERR;
      if (Variable(hwnd)) {
        if (!s.items.valid(index)) return LB_ERR;
        s.heights[static_cast<size_t>(index)] = h;
      } else {
        s.itemHeight = h;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      SetTop(hwnd, s, s.top);
      return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
      // LOWORD the nearest item, HIWORD 1 when the point lies outside the client area.
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      RECT client;
      GetClientRect(hwnd, &client);
      const bool outside = !PtInRect(&client, pt);
      int i = ItemAt(hwnd, s, pt);
      if (i < 0) i = pt.y < 0 ? s.top : std::max(0, s.items.count() - 1);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(i), outside || !s.items.valid(i) ? 1 : 0));
    }
    case LB_GETITEMRECT:
      if (!lParam || (!s.items.valid(index) && !(index == 0 && s.items.count() == 0))) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, index);
      return LB_OKAY;
    case WM_KEYDOWN: {
      int next = s.current;
      if (wParam == VK_DOWN) next = s.current < 0 ? 0 : s.current + 1;
      if (wParam == VK_UP) next = s.current < 0 ? 0 : s.current - 1;
      if (wParam == VK_HOME) next = 0;
      if (wParam == VK_END) next = s.items.count() - 1;
      if (wParam == VK_NEXT) next = std::max(0, s.current) + PageFrom(hwnd, s, s.top) - 1;
      if (wParam == VK_PRIOR) next = std::max(0, s.current - PageFrom(hwnd, s, s.top) + 1);
      next = std::clamp(next, s.items.count() ? 0 : LB_ERR, s.items.count() - 1);
      UserSelect(hwnd, s, next);
      return 0;
    }
    case WM_VSCROLL: Scroll(hwnd, s, wParam); return 0;
    case WM_MOUSEWHEEL: {
      const int lines = WheelLines(s.wheel, static_cast<SHORT>(HIWORD(wParam)), PageFrom(hwnd, s, s.top));
      if (lines) SetTop(hwnd, s, s.top - lines);
      return 0;
    }
    case WM_MOUSEACTIVATE:
      if (s.combo) return MA_NOACTIVATE;
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_LBUTTONDOWN: {
      if (s.combo) return 0;  // the combo follows the pointer over its list
      SetFocus(hwnd);
      if (!IsWindow(hwnd)) return 0;
      UserSelect(hwnd, s, ItemAt(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      if ((Style(hwnd) & LBS_NOTIFY) && ItemAt(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) >= 0) {
        NotifyParent(hwnd, LBN_DBLCLK);
      }
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (s.items.valid(s.current)) {
        RedrawItems(hwnd, s, {s.current}, ODA_FOCUS);
      } else {
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      if (IsWindow(hwnd) && (Style(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// A combo's list learns its combo from the creation parameters, before anything is measured.
LRESULT CALLBACK ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    ListState& s = StateOf<ListState>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    s.combo = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
    s.itemHeight = ControlFontHeight(hwnd) + 2;  // the combo sets its own with LB_SETITEMHEIGHT
    s.scrollBar = (Style(hwnd) & WS_VSCROLL) != 0;
    UpdateScroll(hwnd, s);
    return 0;
  }
  return ListProc(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterListBox() {
  RegisterBuiltIn("LISTBOX", ListProc, CS_DBLCLKS | CS_PARENTDC);
  RegisterBuiltIn("ComboLBox", ComboListProc, CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace plat::wm::controls
