// SysListView32 in report mode: columns (with a display order), items with sub-item texts,
// images and item data, or owner data (a count; texts asked with LVN_GETDISPINFO), selection
// and focus with LVN_ITEMCHANGING / LVN_ITEMCHANGED, clicks as NM_CLICK / NM_DBLCLK /
// NM_RCLICK with the item and column, keyboard moves, and painting with the header row,
// highlight, focus rectangle and grid lines. The header is drawn by the list itself (there
// is no separate header window: LVM_GETHEADER answers NULL); its notifications reach the
// list's parent as the platform forwards them, from id 0: a click is HDN_ITEMCLICK and
// LVN_COLUMNCLICK, and with LVS_EX_HEADERDRAGDROP a column dragged past the drag distance
// sends HDN_BEGINDRAG and, on release, HDN_ENDDRAG with the new place, which the list takes
// unless the parent answers TRUE.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "platform/user/CommonControls.h"
#include "platform/user/controls/ControlPaint.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

// Left and right inset of cell and header text, in pixels. A cell 60 wide leaves 60 - 2 * 6 = 48
// for its text before the ellipsis sets in.
constexpr int kCellPadding = 6;

// A column is named by its index in ListViewState::columns; where it appears on screen comes from
// ListViewState::order. cx is kept at 0 or more wherever it is set, so the running sums of widths
// that place the cells never step backwards.
struct Column {
  int fmt = LVCFMT_LEFT;
  int cx = 60;
  std::string text;
  // Which entry of Item::texts this column shows. InsertColumn defaults it to the column's index
  // at that moment, and it stays put when later inserts or deletes shift that index.
  int subItem = 0;
};

// One row of a list that keeps its own data. State and param live beside the texts, so sorting or
// erasing an Item moves them together.
struct Item {
  std::vector<std::string> texts;  // by sub-item
  // True while the text of sub-item 0 has to be asked of the parent; storing a real string for
  // sub-item 0 turns it off again.
  bool textCallback = false;
  UINT state = 0;
  int image = 0;
  LPARAM param = 0;
};

struct ListViewState : ControlState {
  std::vector<Column> columns;
  // Holds each index of columns exactly once, leftmost first. Inserting, deleting, dragging and
  // LVM_SETCOLUMNORDERARRAY must all keep it so, because its entries index columns without a range
  // check.
  std::vector<int> order;  // display order of the columns
  std::vector<Item> items;
  int ownerCount = 0;             // LVS_OWNERDATA
  // Must have exactly ownerCount entries, since StateRef indexes it after a check against the
  // count alone.
  std::vector<UINT> ownerStates;  // selection and focus of owner-data items
  DWORD exStyle = 0;
  // Indexed by the LVSIL_ value. Painting and the row height use the LVSIL_SMALL entry; the
  // handles are kept as given and not destroyed here.
  HIMAGELIST images[3] = {};
  COLORREF bk = CLR_DEFAULT;
  COLORREF text = CLR_DEFAULT;
  COLORREF textBk = CLR_DEFAULT;
  // Index of the first row shown. SetTop is the way to change it, because it clamps the value and
  // updates the scroll bar as well.
  int top = 0;
  int wheel = 0;  // a partial wheel turn not scrolled yet
  // The selection mark: the item last left selected by SetState, or -1. Inserting and deleting
  // items shift it so that it stays on the same item.
  int mark = -1;
  // A press on the header: the display place of the column, where it began, and whether it
  // became a drag.
  int pressed = -1;
  POINT pressedAt{0, 0};
  bool dragging = false;
};

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
bool OwnerData(HWND hwnd) { return (StyleOf(hwnd) & LVS_OWNERDATA) != 0; }

int Count(HWND hwnd, const ListViewState& s) {
  return OwnerData(hwnd) ? s.ownerCount : static_cast<int>(s.items.size());
}

// The one place that knows where an item's state lives. The index must already be checked, and the
// reference must not be held across a notification, as the parent may add or remove items and move
// the storage.
UINT& StateRef(HWND hwnd, ListViewState& s, int i) {
  return OwnerData(hwnd) ? s.ownerStates[static_cast<size_t>(i)] : s.items[static_cast<size_t>(i)].state;
}

// The taller of the font height plus 4 and the small image height plus 1: with a font of 13 and
// images of 16 both give 17, while images of 32 give 33. Cell positions, hit tests and scrolling
// all divide or multiply by this value.
int RowHeight(HWND hwnd, const ListViewState& s) {
  int h = ControlFontHeight(hwnd) + 4;
  int cx = 0, cy = 0;
  if (s.images[LVSIL_SMALL] && ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy)) h = std::max(h, cy + 1);
  return h;
}

// A list without a header gets height 0, so its rows start at y = 0 and the tests for a press on
// the header can't succeed.
int HeaderHeight(HWND hwnd) { return (StyleOf(hwnd) & LVS_NOCOLUMNHEADER) ? 0 : ControlFontHeight(hwnd) + 7; }

// Takes the structure by value and fills in its header part, so callers set just the item fields.
// Without a parent the answer is 0, which the callers read as no objection.
LRESULT Notify(HWND hwnd, UINT code, NMLISTVIEW nm) {
  HWND parent = GetParent(hwnd);
  if (!parent) return 0;
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = code;
  return SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The text of a cell: the item's own, or asked of the parent (owner data, callbacks).
std::string CellText(HWND hwnd, ListViewState& s, int item, int sub) {
  bool ask = OwnerData(hwnd);
  if (!ask) {
    const Item& it = s.items[static_cast<size_t>(item)];
    if (sub == 0 && it.textCallback) {
      ask = true;
    } else {
      return static_cast<size_t>(sub) < it.texts.size() ? it.texts[static_cast<size_t>(sub)] : std::string();
    }
  }
  // The parent can either fill this buffer or redirect pszText. It starts empty, so a parent that
  // ignores the request yields an empty cell.
  char buffer[260] = "";
  NMLVDISPINFOA di{};
  di.hdr.hwndFrom = hwnd;
  di.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  di.hdr.code = LVN_GETDISPINFOA;
  di.item.mask = LVIF_TEXT;
  di.item.iItem = item;
  di.item.iSubItem = sub;
  di.item.pszText = buffer;
  di.item.cchTextMax = sizeof buffer;
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_NOTIFY, di.hdr.idFrom, reinterpret_cast<LPARAM>(&di));
  // The parent may point pszText at its own string; read it bounded.
  if (!di.item.pszText) return {};
  // At most 259 characters are read, so a buffer filled to its last byte without a terminator
  // still ends inside its 260 bytes.
  return std::string(di.item.pszText, strnlen(di.item.pszText, 259));
}

// Changes the state bits under mask of item i (-1: every item); notifies per item changed.
bool SetState(HWND hwnd, int i, UINT state, UINT mask) {
  ListViewState& s = StateOf<ListViewState>(hwnd);
  const int n = Count(hwnd, s);
  if (i < -1 || i >= n) return false;
  const int from = i < 0 ? 0 : i;
  const int to = i < 0 ? n : i + 1;
  for (int k = from; k < to; ++k) {
    // Each pass sends notifications, in which the parent may destroy the window or delete items,
    // so both are tested again before the next item is touched.
    if (!IsWindow(hwnd) || k >= Count(hwnd, s)) break;
    UINT old = StateRef(hwnd, s, k);
    // Bits outside mask survive. With old = selected and focused (3), state 0 and mask
    // LVIS_SELECTED (2), the result is 1: still focused, no longer selected.
    UINT now = (old & ~mask) | (state & mask);
    // An item already in the wanted state is skipped without a notification, so clearing the
    // selection of the whole list notifies just for the items that were selected.
    if (now == old) continue;
    // Only one item holds the focus (and, with LVS_SINGLESEL, the selection).
    if (now & ~old & LVIS_FOCUSED) {
      // The previous holder is cleared by a call of this same method, so the parent is told about
      // that item too. The nested call only clears a bit and therefore goes no deeper. It runs
      // before item k is notified, so the loss is reported ahead of the gain.
      for (int j = 0; j < n; ++j) {
        if (j != k && (StateRef(hwnd, s, j) & LVIS_FOCUSED)) SetState(hwnd, j, 0, LVIS_FOCUSED);
      }
    }
    if ((now & ~old & LVIS_SELECTED) && (StyleOf(hwnd) & LVS_SINGLESEL)) {
      for (int j = 0; j < n; ++j) {
        if (j != k && (StateRef(hwnd, s, j) & LVIS_SELECTED)) SetState(hwnd, j, 0, LVIS_SELECTED);
      }
    }
    NMLISTVIEW nm{};
    nm.iItem = k;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    if (!OwnerData(hwnd)) nm.lParam = s.items[static_cast<size_t>(k)].param;
    // A nonzero answer to LVN_ITEMCHANGING leaves this item as it was and moves on to the next.
    // Owner-data items are changed without asking.
    if (!OwnerData(hwnd) && Notify(hwnd, LVN_ITEMCHANGING, nm)) continue;  // refused
    if (!IsWindow(hwnd) || k >= Count(hwnd, s)) break;
    // The state is looked up again instead of kept from above, because the parent's handler may
    // have moved the storage.
    StateRef(hwnd, s, k) = now;
    if (now & LVIS_SELECTED) s.mark = k;
    // Sent after the new state is stored, so a parent that queries the item from its handler reads
    // the new value.
    Notify(hwnd, LVN_ITEMCHANGED, nm);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

// Searches forward from the item after start, without wrapping; start = -1 begins at item 0. The
// above and below flags answer by position alone. With no state flags want is 0, which matches the
// very next item.
int NextItem(HWND hwnd, int start, UINT flags) {
  ListViewState& s = StateOf<ListViewState>(hwnd);
  const int n = Count(hwnd, s);
  if (flags & LVNI_ABOVE) return start > 0 ? start - 1 : -1;
  if (flags & LVNI_BELOW) return start + 1 < n ? start + 1 : -1;
  const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED);
  for (int i = std::max(0, start + 1); i < n; ++i) {
    if ((StateRef(hwnd, s, i) & want) == want) return i;
  }
  return -1;
}

// Walks the columns in display order and sums their widths until it meets sub. A sub that names no
// column, such as -1, runs through the loop and returns the whole row, whose right edge is the sum
// of all widths. Rows above the top one get a y smaller than the header height.
RECT CellRect(HWND hwnd, ListViewState& s, int item, int sub) {
  const int rowH = RowHeight(hwnd, s);
  const int y = HeaderHeight(hwnd) + (item - s.top) * rowH;
  int x = 0;
  for (int c : s.order) {
    if (c == sub) return RECT{x, y, x + s.columns[static_cast<size_t>(c)].cx, y + rowH};
    x += s.columns[static_cast<size_t>(c)].cx;
  }
  return RECT{0, y, x, y + rowH};  // the whole row
}

// Counts only rows that fit completely, and at least 1, so paging and EnsureVisible still work in
// a window too low for a single row.
int RowsPerPage(HWND hwnd, ListViewState& s) {
  RECT client;
  GetClientRect(hwnd, &client);
  return std::max(1, (client.bottom - HeaderHeight(hwnd)) / RowHeight(hwnd, s));
}

// Gives the item under pt, or -1 on the header, below the last item or right of the last column.
// The sub-item is a column index, not a display place. With a header of 20, rows of 17 and top row
// 3, y = 55 gives 3 + 35 / 17 = item 5.
int HitTest(HWND hwnd, POINT pt, int* sub, UINT* flags) {
  ListViewState& s = StateOf<ListViewState>(hwnd);
  *sub = 0;
  *flags = LVHT_NOWHERE;
  if (pt.y < HeaderHeight(hwnd)) return -1;
  int item = s.top + (pt.y - HeaderHeight(hwnd)) / RowHeight(hwnd, s);
  if (item < 0 || item >= Count(hwnd, s)) return -1;
  int x = 0;
  for (int c : s.order) {
    const int cx = s.columns[static_cast<size_t>(c)].cx;
    if (pt.x >= x && pt.x < x + cx) {
      *sub = c;
      *flags = LVHT_ONITEMLABEL;
      return item;
    }
    x += cx;
  }
  // Past the last column is no item, unless there are no columns at all.
  if (s.order.empty()) {
    *flags = LVHT_ONITEMLABEL;
    return item;
  }
  return -1;
}

// The vertical bar follows the rows (report view; LVS_NOSCROLL lists have none): one
// position per row, a page of the rows that fit, the top row as the position. The list adds
// the bar itself, whatever its creation style.
void UpdateScroll(HWND hwnd, ListViewState& s) {
  if (StyleOf(hwnd) & LVS_NOSCROLL) return;
  // The range is inclusive, hence the count less 1. The bar's last position is the maximum less
  // the page plus 1: for 100 rows and a page of 10 that is 99 - 10 + 1 = 90, the same limit SetTop
  // uses.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, Count(hwnd, s) - 1),
                static_cast<UINT>(RowsPerPage(hwnd, s)), s.top, 0};
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
}

// Moves the top row, no further than shows the last row at the bottom.
void SetTop(HWND hwnd, ListViewState& s, int top) {
  // With 100 items and 10 rows per page the top stays within 0 to 90; with fewer items than rows
  // it is 0.
  top = std::clamp(top, 0, std::max(0, Count(hwnd, s) - RowsPerPage(hwnd, s)));
  if (top != s.top) {
    s.top = top;
    InvalidateRect(hwnd, nullptr, FALSE);
  }
  // Runs even when the top row stays, because the count or the page size may have changed. That is
  // why callers pass s.top itself after such a change: it clamps the old position again and
  // refreshes the bar.
  UpdateScroll(hwnd, s);
}

// Scrolls as little as needed. With top 0 and a page of 10, item 12 gives 12 - 10 + 1 = 3, so rows
// 3 to 12 show; an item already in view changes nothing.
void EnsureVisible(HWND hwnd, int item) {
  ListViewState& s = StateOf<ListViewState>(hwnd);
  const int page = RowsPerPage(hwnd, s);
  int top = s.top;
  if (item < top) top = item;
  if (item >= top + page) top = item - page + 1;
  SetTop(hwnd, s, top);
}

void Scroll(HWND hwnd, ListViewState& s, WPARAM wParam) {
  const WORD code = LOWORD(wParam);
  const int page = RowsPerPage(hwnd, s);
  switch (code) {
    case SB_LINEDOWN: SetTop(hwnd, s, s.top + 1); break;
    case SB_LINEUP: SetTop(hwnd, s, s.top - 1); break;
    case SB_PAGEDOWN: SetTop(hwnd, s, s.top + page); break;
    case SB_PAGEUP: SetTop(hwnd, s, s.top - page); break;
    case SB_TOP: SetTop(hwnd, s, 0); break;
    // The count lies past the last valid top row on purpose; SetTop clamps it to the last page.
    case SB_BOTTOM: SetTop(hwnd, s, Count(hwnd, s)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, s, ThumbPos(hwnd, SB_VERT, wParam)); break;
    default: break;
  }
}

// Clears first and selects second, so with item -1 (a click on empty space) the selection just
// goes away. The focus isn't in the first mask, so it stays where it was until another item takes
// it.
void SelectOnly(HWND hwnd, int item) {
  SetState(hwnd, -1, 0, LVIS_SELECTED);
  if (item >= 0 && IsWindow(hwnd)) SetState(hwnd, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// Shared by left, right and double clicks. The parent is notified after the selection has changed,
// so its handler can read the new selection. The double click passes select = false, so it neither
// toggles nor resets what the first press selected.
void Click(HWND hwnd, LPARAM lParam, UINT code, bool select) {
  SetFocus(hwnd);
  // SetFocus sends focus messages, whose handlers may destroy this window; the same holds for the
  // selection changes below.
  if (!IsWindow(hwnd)) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  int sub = 0;
  UINT flags = 0;
  int item = HitTest(hwnd, pt, &sub, &flags);
  if (select) {
    // Ctrl toggles one item and leaves the others selected. With LVS_SINGLESEL it has no such
    // effect and the click selects as usual.
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) && !(StyleOf(hwnd) & LVS_SINGLESEL);
    if (ctrl && item >= 0) {
      UINT st = StateRef(hwnd, StateOf<ListViewState>(hwnd), item);
      SetState(hwnd, item, (st ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    } else {
      SelectOnly(hwnd, item);
    }
  }
  if (!IsWindow(hwnd)) return;
  NMITEMACTIVATE nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// ---- Header clicks and drags ------------------------------------------------------------------
// The display place of the column at x, or -1 past the last one.
int HeaderPlaceAt(const ListViewState& s, int x) {
  int left = 0;
  for (size_t k = 0; k < s.order.size(); ++k) {
    const int cx = s.columns[static_cast<size_t>(s.order[k])].cx;
    if (x >= left && x < left + cx) return static_cast<int>(k);
    left += cx;
  }
  return -1;
}

// Sends a header notification in the list's name and returns the parent's answer, or 0 without a
// parent, which callers take as permission. The column is given by index; item is null except at
// the end of a drag.
LRESULT NotifyHeader(HWND hwnd, UINT code, int column, HDITEMA* item) {
  HWND parent = GetParent(hwnd);
  if (!parent) return 0;
  NMHEADERA nm{};
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = 0;  // the header's own id
  nm.hdr.code = code;
  nm.iItem = column;
  nm.iButton = 0;
  nm.pitem = item;
  return SendMessageA(parent, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
}

void HeaderPress(HWND hwnd, ListViewState& s, POINT pt) {
  s.pressed = HeaderPlaceAt(s, pt.x);
  s.pressedAt = pt;
  s.dragging = false;
  // The capture brings the move and release messages here even when the mouse leaves the list. A
  // press past the last column starts nothing.
  if (s.pressed >= 0) SetCapture(hwnd);
}

void HeaderMove(HWND hwnd, ListViewState& s, POINT pt) {
  // Once dragging is set the method returns here, so the parent gets one HDN_BEGINDRAG per press.
  // Without the drag style the press can only end as a click.
  if (s.pressed < 0 || s.dragging || !(s.exStyle & LVS_EX_HEADERDRAGDROP)) return;
  // Only sideways movement counts, and it must exceed the distance: with a distance of 4, a move
  // of 4 pixels is still a click and 5 begins a drag.
  if (std::abs(pt.x - s.pressedAt.x) <= GetSystemMetrics(SM_CXDRAG)) return;
  const int column = s.order[static_cast<size_t>(s.pressed)];
  // TRUE: the parent drags the column itself; the header lets go.
  if (NotifyHeader(hwnd, HDN_BEGINDRAG, column, nullptr)) {
    s.pressed = -1;
    ReleaseCapture();
    return;
  }
  s.dragging = true;
}

void HeaderRelease(HWND hwnd, ListViewState& s, POINT pt) {
  // The press is copied out first, because ReleaseCapture makes the system send WM_CAPTURECHANGED,
  // whose handler clears both fields.
  const int from = s.pressed;
  const bool drag = s.dragging;
  s.pressed = -1;
  s.dragging = false;
  ReleaseCapture();
  if (from < 0 || from >= static_cast<int>(s.order.size())) return;
  const int column = s.order[static_cast<size_t>(from)];
  if (!drag) {
    // A click counts only when the button comes up on the same column and still within the header,
    // so the user can slide off to cancel.
    if (HeaderPlaceAt(s, pt.x) != from || pt.y < 0 || pt.y >= HeaderHeight(hwnd)) return;
    if (StyleOf(hwnd) & LVS_NOSORTHEADER) return;  // the header is no button then
    NotifyHeader(hwnd, HDN_ITEMCLICKA, column, nullptr);
    if (!IsWindow(hwnd)) return;
    NMLISTVIEW nm{};
    // No item is involved, so iItem is -1 and the column's index travels in iSubItem. It is the
    // index rather than the display place, so it names the same column after a reorder.
    nm.iItem = -1;
    nm.iSubItem = column;
    Notify(hwnd, LVN_COLUMNCLICK, nm);
    return;
  }
  int to = HeaderPlaceAt(s, pt.x);
  // A release outside the columns goes to the nearest end: left of the list is place 0, past the
  // last column is the last place.
  if (to < 0) to = pt.x < 0 ? 0 : static_cast<int>(s.order.size()) - 1;
  HDITEMA item{};
  item.mask = HDI_ORDER;
  item.iOrder = to;
  // The order changes only after the parent has seen the drag end, and not when it says TRUE.
  if (NotifyHeader(hwnd, HDN_ENDDRAG, column, &item) || !IsWindow(hwnd)) return;
  // The parent may have changed the columns or their order while handling the notification, so the
  // state is fetched again and the column is looked up by its index instead of by its old place.
  ListViewState& now = StateOf<ListViewState>(hwnd);
  auto at = std::find(now.order.begin(), now.order.end(), column);
  if (at == now.order.end()) return;
  now.order.erase(at);
  // Removing the column before inserting it makes to its final place. Dragging column 0 to place 2
  // in 0 1 2 3 leaves 1 2 3 and then gives 1 2 0 3.
  now.order.insert(now.order.begin() + std::clamp(to, 0, static_cast<int>(now.order.size())), column);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void KeyDown(HWND hwnd, WPARAM vk) {
  ListViewState& s = StateOf<ListViewState>(hwnd);
  const int n = Count(hwnd, s);
  // Return is reported even when the list is empty, which is why it is handled before the test for
  // no items.
  if (vk == VK_RETURN) {
    NMHDR hdr{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), NM_RETURN};
    if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    return;
  }
  if (n == 0) return;
  // This is -1 when no item has the focus. The down and up keys then go to item 0, and the paging
  // keys clamp it to a valid row.
  int focus = NextItem(hwnd, -1, LVNI_FOCUSED);
  const int page = RowsPerPage(hwnd, s);
  int next = focus;
  switch (vk) {
    case VK_DOWN: next = focus < 0 ? 0 : std::min(n - 1, focus + 1); break;
    case VK_UP: next = focus < 0 ? 0 : std::max(0, focus - 1); break;
    case VK_HOME: next = 0; break;
    case VK_END: next = n - 1; break;
    // A page move keeps one row in common: from item 3 with a page of 10 it goes to 12, and page
    // up from 12 goes back to 3.
    case VK_NEXT: next = std::min(n - 1, std::max(0, focus) + page - 1); break;
    case VK_PRIOR: next = std::max(0, focus - page + 1); break;
    default: return;
  }
  // The focus moves with the selection, and the next key starts from there. The parent is notified
  // in this call, hence the window test before scrolling.
  SelectOnly(hwnd, next);
  if (IsWindow(hwnd)) EnsureVisible(hwnd, next);
}

// ---- Columns and items ----------------------------------------------------------------------
int InsertColumn(ListViewState& s, int at, const LVCOLUMNA* c) {
  if (!c) return -1;
  Column col;
  if (c->mask & LVCF_FMT) col.fmt = c->fmt;
  if (c->mask & LVCF_WIDTH) col.cx = std::max(0, c->cx);
  if ((c->mask & LVCF_TEXT) && c->pszText) col.text = c->pszText;
  at = std::clamp(at, 0, static_cast<int>(s.columns.size()));
  col.subItem = (c->mask & LVCF_SUBITEM) ? c->iSubItem : at;
  s.columns.insert(s.columns.begin() + at, col);
  // Columns from at onward have moved up by one, so their entries in order must follow before the
  // new index is added. Inserting at 1 with order 2 0 1 first gives 3 0 2 and then 3 1 0 2.
  for (int& o : s.order) {
    if (o >= at) ++o;
  }
  s.order.insert(s.order.begin() + std::min(at, static_cast<int>(s.order.size())), at);
  return at;
}

// Writes the fields named in the mask and returns false for a bad index. Owner-data lists fail the
// same check, as InsertItem never fills s.items for them. Image, param and state belong to the
// whole item and are taken only with sub-item 0.
bool SetItem(HWND hwnd, ListViewState& s, const LVITEMA* li) {
  if (!li || li->iItem < 0 || li->iItem >= static_cast<int>(s.items.size()) || li->iSubItem < 0) return false;
  Item& it = s.items[static_cast<size_t>(li->iItem)];
  if (li->mask & LVIF_TEXT) {
    // The callback value is a marker rather than a string, so for sub-item 0 it is compared before
    // any text is copied.
    if (li->iSubItem == 0 && li->pszText == LPSTR_TEXTCALLBACKA) {
      it.textCallback = true;
    } else {
      // The texts grow only as far as the highest sub-item set; CellText treats the rest as empty.
      if (it.texts.size() <= static_cast<size_t>(li->iSubItem)) it.texts.resize(static_cast<size_t>(li->iSubItem) + 1);
      it.texts[static_cast<size_t>(li->iSubItem)] = li->pszText ? li->pszText : "";
      if (li->iSubItem == 0) it.textCallback = false;
    }
  }
  if (li->iSubItem == 0) {
    if (li->mask & LVIF_IMAGE) it.image = li->iImage;
    if (li->mask & LVIF_PARAM) it.param = li->lParam;
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  // Comes last because it notifies the parent, which may delete the item and leave the reference
  // it dangling.
  if ((li->mask & LVIF_STATE) && li->iSubItem == 0) SetState(hwnd, li->iItem, li->state, li->stateMask);
  return true;
}

int InsertItem(HWND hwnd, ListViewState& s, const LVITEMA* li) {
  if (!li || OwnerData(hwnd)) return -1;
  // An index past the end appends and a negative one inserts at the front. The place really used
  // is returned and reported to the parent.
  const int at = std::clamp(li->iItem, 0, static_cast<int>(s.items.size()));
  s.items.insert(s.items.begin() + at, Item{});
  s.items[static_cast<size_t>(at)].texts.resize(1);
  LVITEMA copy = *li;
  copy.iItem = at;
  copy.iSubItem = 0;
  // The state is held back from SetItem and applied at the end, so the parent hears of the new
  // item before it hears that the item was selected or focused.
  copy.mask &= ~LVIF_STATE;
  SetItem(hwnd, s, &copy);
  // Items from at onward moved down by one, and the mark moves with its item.
  if (s.mark >= at) ++s.mark;
  NMLISTVIEW nm{};
  nm.iItem = at;
  Notify(hwnd, LVN_INSERTITEM, nm);
  if ((li->mask & LVIF_STATE) && IsWindow(hwnd)) SetState(hwnd, at, li->state, li->stateMask);
  return at;
}

bool GetItem(HWND hwnd, ListViewState& s, LVITEMA* li) {
  if (!li || li->iItem < 0 || li->iItem >= Count(hwnd, s)) return false;
  if ((li->mask & LVIF_TEXT) && li->pszText && li->cchTextMax > 0) {
    std::string t = CellText(hwnd, s, li->iItem, li->iSubItem);
    // One place is kept for the terminator: with room for 5, the text Report is copied as Repo
    // plus the ending zero.
    size_t n = std::min(t.size(), static_cast<size_t>(li->cchTextMax - 1));
    std::memcpy(li->pszText, t.data(), n);
    li->pszText[n] = '\0';
  }
  // StateRef covers both kinds of list, while image and param exist only for stored items, so for
  // owner data those fields are left as the caller had them.
  if (li->mask & LVIF_STATE) li->state = StateRef(hwnd, s, li->iItem) & li->stateMask;
  if (!OwnerData(hwnd)) {
    const Item& it = s.items[static_cast<size_t>(li->iItem)];
    if (li->mask & LVIF_IMAGE) li->iImage = it.image;
    if (li->mask & LVIF_PARAM) li->lParam = it.param;
  }
  return true;
}

// ---- Painting -------------------------------------------------------------------------------
COLORREF Resolve(COLORREF c, int sysIndex) { return c == CLR_DEFAULT ? GetSysColor(sysIndex) : c; }

// The low two bits of fmt hold the justification; masking them lets a format with other flags set
// still find its alignment.
UINT AlignOf(int fmt) {
  switch (fmt & 3) {
    case LVCFMT_RIGHT: return DT_RIGHT;
    case LVCFMT_CENTER: return DT_CENTER;
    default: return DT_LEFT;
  }
}

void PaintHeader(HWND hwnd, HDC hdc, ListViewState& s, const RECT& client) {
  const int h = HeaderHeight(hwnd);
  if (!h) return;
  RECT bar{client.left, 0, client.right, h};
  FillRect(hdc, &bar, GetSysColorBrush(COLOR_BTNFACE));
  int x = 0;
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  for (int c : s.order) {
    const Column& col = s.columns[static_cast<size_t>(c)];
    RECT r{x, 0, x + col.cx, h};
    RECT edge = r;
    DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
    RECT text{r.left + kCellPadding, r.top, r.right - kCellPadding, r.bottom};
    DrawTextA(hdc, col.text.c_str(), static_cast<int>(col.text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignOf(col.fmt));
    x += col.cx;
  }
  // The bar is closed with one more raised field from the last column to the right edge.
  if (x < client.right) {
    RECT rest{x, 0, client.right, h};
    DrawEdge(hdc, &rest, EDGE_RAISED, BF_RECT);
  }
}

// Cell texts may be asked of the parent in the middle of painting, so the window and the count are
// tested again as the loops go on.
void PaintRows(HWND hwnd, HDC hdc, ListViewState& s, const RECT& client) {
  const int n = Count(hwnd, s);
  const int rowH = RowHeight(hwnd, s);
  const bool focused = GetFocus() == hwnd;
  // Without the focus the selection is hidden unless LVS_SHOWSELALWAYS is set, and then it is
  // drawn in the button colour instead of the highlight.
  const bool showSel = focused || (StyleOf(hwnd) & LVS_SHOWSELALWAYS);
  const bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
  int totalWidth = 0;
  for (const Column& c : s.columns) totalWidth += c.cx;
  // One row more than fits completely, for the row cut off at the bottom edge.
  const int rows = RowsPerPage(hwnd, s) + 1;
  for (int item = s.top; item < n && item < s.top + rows; ++item) {
    if (!IsWindow(hwnd) || item >= Count(hwnd, s)) return;
    const UINT state = StateRef(hwnd, s, item);
    const bool selected = (state & LVIS_SELECTED) && showSel;
    const COLORREF selBack = GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    const COLORREF selText = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    RECT row = CellRect(hwnd, s, item, -1);
    for (size_t k = 0; k < s.order.size(); ++k) {
      const int c = s.order[k];
      const Column& col = s.columns[static_cast<size_t>(c)];
      RECT cell = CellRect(hwnd, s, item, c);
      // This tests the column's index, not its place, so column 0 keeps the highlight and its
      // image wherever it has been dragged.
      const bool lit = selected && (fullRow || c == 0);
      if (lit) FillSolid(hdc, cell, selBack);
      RECT text{cell.left + kCellPadding, cell.top, cell.right - kCellPadding, cell.bottom};
      if (c == 0 && s.images[LVSIL_SMALL] && !OwnerData(hwnd)) {
        int cx = 0, cy = 0;
        ImageList_GetIconSize(s.images[LVSIL_SMALL], &cx, &cy);
        ImageList_Draw(s.images[LVSIL_SMALL], s.items[static_cast<size_t>(item)].image, hdc, cell.left + 2,
                       cell.top + (rowH - cy) / 2, ILD_TRANSPARENT);
        // The text starts after the image with a gap of 2: an image 16 wide gives an offset of 2 +
        // 16 + 2 = 20 instead of the usual 6.
        text.left = cell.left + 2 + cx + 2;
      }
      // The text is chosen by the column's subItem, which may differ from its index c.
      std::string t = CellText(hwnd, s, item, col.subItem);
      if (!IsWindow(hwnd)) return;
      SetTextColor(hdc, lit ? selText : Resolve(s.text, COLOR_WINDOWTEXT));
      DrawTextA(hdc, t.c_str(), static_cast<int>(t.size()), &text,
                DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | AlignOf(col.fmt));
    }
    if ((state & LVIS_FOCUSED) && focused) {
      RECT f = fullRow ? row : CellRect(hwnd, s, item, 0);
      if (fullRow) f.right = std::min<LONG>(f.right, totalWidth);
      DrawFocusRect(hdc, &f);
    }
  }
  if (s.exStyle & LVS_EX_GRIDLINES) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(hdc, pen);
    const int top = HeaderHeight(hwnd);
    // Lines run on the last pixel row of each row, and go on below the last item down to the
    // bottom of the window.
    for (int y = top + rowH - 1; y < client.bottom; y += rowH) {
      MoveToEx(hdc, 0, y, nullptr);
      LineTo(hdc, client.right, y);
    }
    int x = 0;
    for (int c : s.order) {
      x += s.columns[static_cast<size_t>(c)].cx;
      MoveToEx(hdc, x - 1, top, nullptr);
      LineTo(hdc, x - 1, client.bottom);
    }
    // The pen must be out of the device context before it is deleted.
    SelectObject(hdc, old);
    DeleteObject(pen);
  }
}

// With a device context given, painting goes there and BeginPaint and EndPaint are both left out;
// otherwise the two must stay paired. The background is filled over the whole client area first,
// as WM_ERASEBKGND does nothing.
LRESULT Paint(HWND hwnd, HDC given) {
  PAINTSTRUCT ps{};
  HDC hdc = given ? given : BeginPaint(hwnd, &ps);
  if (hdc) {
    ListViewState& s = StateOf<ListViewState>(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectControlFont(hwnd, hdc);
    FillSolid(hdc, client, Resolve(s.bk, COLOR_WINDOW));
    SetBkMode(hdc, TRANSPARENT);
    PaintRows(hwnd, hdc, s, client);
    if (IsWindow(hwnd)) PaintHeader(hwnd, hdc, s, client);
    SelectObject(hdc, oldFont);
  }
  if (!given) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ListViewState& s = StateOf<ListViewState>(hwnd);
  // The cast to INT keeps -1 intact when WPARAM is 64 bits wide; LVM_SETITEMSTATE uses -1 for
  // every item and LVM_GETNEXTITEM for a search from the start.
  auto item = [&] { return static_cast<int>(static_cast<INT>(wParam)); };
  switch (msg) {
    // Tells a dialog to leave the arrow keys and characters to the list, instead of moving the
    // focus to another control with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LVM_GETITEMCOUNT: return Count(hwnd, s);
    case LVM_SETITEMCOUNT:
      if (OwnerData(hwnd)) {
        s.ownerCount = std::max(0, item());
        // Items that remain keep their selection and focus, and added ones start with none.
        s.ownerStates.resize(static_cast<size_t>(s.ownerCount), 0);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      SetTop(hwnd, s, s.top);
      return TRUE;
    case LVM_INSERTITEMA: {
      const int at = InsertItem(hwnd, s, reinterpret_cast<const LVITEMA*>(lParam));
      if (at >= 0 && IsWindow(hwnd)) UpdateScroll(hwnd, s);
      return at;
    }
    case LVM_SETITEMA: return SetItem(hwnd, s, reinterpret_cast<const LVITEMA*>(lParam)) ? TRUE : FALSE;
    case LVM_GETITEMA: return GetItem(hwnd, s, reinterpret_cast<LVITEMA*>(lParam)) ? TRUE : FALSE;
    case LVM_SETITEMTEXTA: {
      auto* li = reinterpret_cast<LVITEMA*>(lParam);
      if (!li) return FALSE;
      LVITEMA copy = *li;
      copy.iItem = item();
      copy.mask = LVIF_TEXT;
      return SetItem(hwnd, s, &copy) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTA: {
      auto* li = reinterpret_cast<LVITEMA*>(lParam);
      // The buffer is checked up front because GetItem writes a terminated text only into a usable
      // one, and the length is then measured from it.
      if (!li || item() < 0 || item() >= Count(hwnd, s) || !li->pszText || li->cchTextMax <= 0) return 0;
      li->iItem = item();
      li->mask = LVIF_TEXT;
      GetItem(hwnd, s, li);
      return static_cast<LRESULT>(std::strlen(li->pszText));
    }
    case LVM_DELETEITEM: {
      const int i = item();
      if (OwnerData(hwnd) || i < 0 || i >= Count(hwnd, s)) return FALSE;
      NMLISTVIEW nm{};
      nm.iItem = i;
      nm.lParam = s.items[static_cast<size_t>(i)].param;
      // Sent while the item still exists, so the parent can release what param refers to. The
      // index is checked again afterwards, since the handler may have deleted items itself.
      Notify(hwnd, LVN_DELETEITEM, nm);
      if (!IsWindow(hwnd) || i >= Count(hwnd, s)) return FALSE;
      s.items.erase(s.items.begin() + i);
      // If the mark's item goes, the mark goes too; a later one shifts, so mark 5 becomes 4 when
      // item 2 is deleted.
      if (s.mark == i) s.mark = -1;
      if (s.mark > i) --s.mark;
      InvalidateRect(hwnd, nullptr, TRUE);
      SetTop(hwnd, s, s.top);
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm{};
      nm.iItem = -1;
      // A parent that answers TRUE to LVN_DELETEALLITEMS wants no LVN_DELETEITEM per item.
      const bool each = !OwnerData(hwnd) && !Notify(hwnd, LVN_DELETEALLITEMS, nm);
      if (!IsWindow(hwnd)) return FALSE;
      // The items are moved aside before the parent hears about each one. A handler that queries
      // the list finds it empty, and one that adds items can't disturb this loop.
      std::vector<Item> gone = std::move(s.items);
      s.items.clear();
      s.ownerCount = 0;
      s.ownerStates.clear();
      s.top = 0;
      s.mark = -1;
      for (size_t i = 0; each && i < gone.size() && IsWindow(hwnd); ++i) {
        NMLISTVIEW del{};
        del.iItem = static_cast<int>(i);
        del.lParam = gone[i].param;
        Notify(hwnd, LVN_DELETEITEM, del);
      }
      if (!IsWindow(hwnd)) return TRUE;
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateScroll(hwnd, s);
      return TRUE;
    }
    case LVM_SETITEMSTATE: {
      auto* li = reinterpret_cast<const LVITEMA*>(lParam);
      return li && SetState(hwnd, item(), li->state, li->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE:
      if (item() < 0 || item() >= Count(hwnd, s)) return 0;
      return static_cast<LRESULT>(StateRef(hwnd, s, item()) & static_cast<UINT>(lParam));
    case LVM_GETNEXTITEM: return NextItem(hwnd, item(), LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT: {
      int n = 0;
      for (int i = 0; i < Count(hwnd, s); ++i) n += (StateRef(hwnd, s, i) & LVIS_SELECTED) ? 1 : 0;
      return n;
    }
    case LVM_GETSELECTIONMARK: return s.mark;
    case LVM_SETSELECTIONMARK: {
      int old = s.mark;
      s.mark = static_cast<int>(lParam);
      return old;
    }
    case LVM_INSERTCOLUMNA: {
      int at = InsertColumn(s, item(), reinterpret_cast<const LVCOLUMNA*>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case LVM_DELETECOLUMN: {
      const int c = item();
      if (c < 0 || c >= static_cast<int>(s.columns.size())) return FALSE;
      s.columns.erase(s.columns.begin() + c);
      s.order.erase(std::remove(s.order.begin(), s.order.end(), c), s.order.end());
      // The later columns moved down by one: deleting column 0 from order 2 0 1 leaves 2 1, which
      // becomes 1 0.
      for (int& o : s.order) {
        if (o > c) --o;
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETCOLUMNA:
    case LVM_SETCOLUMNA: {
      const int c = item();
      auto* col = reinterpret_cast<LVCOLUMNA*>(lParam);
      if (!col || c < 0 || c >= static_cast<int>(s.columns.size())) return FALSE;
      Column& mine = s.columns[static_cast<size_t>(c)];
      if (msg == LVM_SETCOLUMNA) {
        if (col->mask & LVCF_FMT) mine.fmt = col->fmt;
        if (col->mask & LVCF_WIDTH) mine.cx = std::max(0, col->cx);
        if ((col->mask & LVCF_TEXT) && col->pszText) mine.text = col->pszText;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      if (col->mask & LVCF_FMT) col->fmt = mine.fmt;
      if (col->mask & LVCF_WIDTH) col->cx = mine.cx;
      if (col->mask & LVCF_SUBITEM) col->iSubItem = mine.subItem;
      if ((col->mask & LVCF_TEXT) && col->pszText && col->cchTextMax > 0) {
        size_t n = std::min(mine.text.size(), static_cast<size_t>(col->cchTextMax - 1));
        std::memcpy(col->pszText, mine.text.data(), n);
        col->pszText[n] = '\0';
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return item() >= 0 && item() < static_cast<int>(s.columns.size()) ? s.columns[static_cast<size_t>(item())].cx : 0;
    case LVM_SETCOLUMNWIDTH:
      if (item() < 0 || item() >= static_cast<int>(s.columns.size())) return FALSE;
      s.columns[static_cast<size_t>(item())].cx = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETCOLUMNORDERARRAY: {
      auto* out = reinterpret_cast<int*>(lParam);
      // The caller's count must equal the number of columns exactly, as that many entries are
      // written to its array.
      if (!out || item() != static_cast<int>(s.order.size())) return FALSE;
      std::copy(s.order.begin(), s.order.end(), out);
      return TRUE;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(lParam);
      if (!in || item() != static_cast<int>(s.columns.size())) return FALSE;
      std::vector<int> order(in, in + item());
      // A sorted copy must read 0, 1, 2 and so on: 2 0 1 is accepted, while 0 0 2 is refused,
      // because it would show one column twice and lose another.
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> expect(order.size());
      std::iota(expect.begin(), expect.end(), 0);
      if (sorted != expect) return FALSE;  // not a permutation of the columns
      s.order = order;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETHEADER: return 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = s.exStyle;
      // A mask of 0 replaces all the extended styles; otherwise only the masked bits change. The
      // styles from before are returned.
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      InvalidateRect(hwnd, nullptr, TRUE);
      return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(s.exStyle);
    case LVM_SETIMAGELIST: {
      // Keeps the index within the three entries of images. The caller gets the previous handle
      // back.
      if (wParam > LVSIL_STATE) return 0;
      HIMAGELIST old = s.images[wParam];
      s.images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      SetTop(hwnd, s, s.top);  // small icons may make the rows taller
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
    case LVM_SETBKCOLOR: s.bk = static_cast<COLORREF>(lParam); InvalidateRect(hwnd, nullptr, TRUE); return TRUE;
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(Resolve(s.bk, COLOR_WINDOW));
    case LVM_SETTEXTCOLOR: s.text = static_cast<COLORREF>(lParam); InvalidateRect(hwnd, nullptr, FALSE); return TRUE;
    case LVM_GETTEXTCOLOR: return static_cast<LRESULT>(Resolve(s.text, COLOR_WINDOWTEXT));
    case LVM_SETTEXTBKCOLOR: s.textBk = static_cast<COLORREF>(lParam); return TRUE;
    case LVM_GETTEXTBKCOLOR: return static_cast<LRESULT>(Resolve(s.textBk, COLOR_WINDOW));
    case LVM_GETTOPINDEX: return s.top;
    case LVM_GETCOUNTPERPAGE: return RowsPerPage(hwnd, s);
    case LVM_ENSUREVISIBLE:
      if (item() < 0 || item() >= Count(hwnd, s)) return FALSE;
      EnsureVisible(hwnd, item());
      return TRUE;
    case LVM_REDRAWITEMS: InvalidateRect(hwnd, nullptr, FALSE); return TRUE;
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
      // The rectangle is also the input: the caller puts the sub-item in top, or the LVIR_ code in
      // left, and these are read before the result overwrites them.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || item() < 0 || item() >= Count(hwnd, s)) return FALSE;
      // Sub-item 0 and LVIR_BOUNDS name the whole row; LVIR_LABEL the first column.
      const int sub = msg == LVM_GETSUBITEMRECT ? (r->top == 0 ? -1 : r->top) : (r->left == LVIR_LABEL ? 0 : -1);
      *r = CellRect(hwnd, s, item(), sub);
      return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
      auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!hit) return -1;
      hit->iItem = HitTest(hwnd, hit->pt, &hit->iSubItem, &hit->flags);
      if (msg == LVM_HITTEST) hit->iSubItem = 0;
      return hit->iItem;
    }
    case LVM_SORTITEMS: {
      using Compare = int(CALLBACK*)(LPARAM, LPARAM, LPARAM);
      auto cmp = reinterpret_cast<Compare>(lParam);
      if (!cmp || OwnerData(hwnd)) return FALSE;
      // The parent's function compares the params of two items, with wParam passed through. Items
      // it calls equal keep their order, and each item's state moves with it.
      std::stable_sort(s.items.begin(), s.items.end(),
                       [&](const Item& a, const Item& b) { return cmp(a.param, b.param, static_cast<LPARAM>(wParam)) < 0; });
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case WM_LBUTTONDOWN: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (pt.y >= 0 && pt.y < HeaderHeight(hwnd)) {
        HeaderPress(hwnd, s, pt);
        return 0;
      }
      Click(hwnd, lParam, NM_CLICK, true);
      return 0;
    }
    case WM_MOUSEMOVE: HeaderMove(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONUP:
      if (s.pressed >= 0) HeaderRelease(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture cancels a press or drag without any notification. A change that names
      // this same window leaves the press alone.
      if (reinterpret_cast<HWND>(lParam) != hwnd) {
        s.pressed = -1;
        s.dragging = false;
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      // A second quick press on the header is another press of it, not a row's double click.
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (pt.y >= 0 && pt.y < HeaderHeight(hwnd)) {
        HeaderPress(hwnd, s, pt);
        return 0;
      }
      Click(hwnd, lParam, NM_DBLCLK, false);
      return 0;
    }
    case WM_RBUTTONDOWN: Click(hwnd, lParam, NM_RCLICK, true); return 0;
    case WM_KEYDOWN: KeyDown(hwnd, wParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // Focus decides the highlight colours, the focus rectangle and whether a selection shows at
      // all, so the rows are drawn again.
      InvalidateRect(hwnd, nullptr, FALSE);
      NMHDR hdr{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS};
      if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
      return 0;
    }
    case WM_VSCROLL: Scroll(hwnd, s, wParam); return 0;
    case LVM_SCROLL: {
      // Report view scrolls whole rows: dy is rounded to the nearest row.
      const int rowH = RowHeight(hwnd, s);
      const int dy = static_cast<int>(static_cast<INT>(lParam));
      // Half a row is added away from zero before the division cuts off the rest. With rows of 17,
      // dy = 25 gives 33 / 17 = 1, 26 gives 34 / 17 = 2 and -26 gives -2.
      const int rows = (dy >= 0 ? dy + rowH / 2 : dy - rowH / 2) / rowH;
      SetTop(hwnd, s, s.top + rows);
      return TRUE;
    }
    case WM_MOUSEWHEEL: {
      const int lines = WheelLines(s.wheel, static_cast<SHORT>(HIWORD(wParam)), RowsPerPage(hwnd, s));
      // Positive lines move toward the start. A turn too small for a whole line gives 0 and
      // remains in s.wheel for the next message.
      if (lines) SetTop(hwnd, s, s.top - lines);
      return 0;
    }
    case WM_SIZE:
    case WM_SETFONT: {
      // A new font is handed on before SetTop runs, as SetTop measures the rows with the control's
      // font to find how many fit.
      LRESULT r = msg == WM_SETFONT ? DefWindowProcA(hwnd, msg, wParam, lParam) : 0;
      if (IsWindow(hwnd)) SetTop(hwnd, s, s.top);
      return r;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT: return Paint(hwnd, reinterpret_cast<HDC>(wParam));
    // Claims the background as erased; Paint fills it together with the rows, which avoids a flash
    // between the two.
    case WM_ERASEBKGND: return TRUE;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK; without it a double click would
// arrive as two plain presses and NM_DBLCLK would not be sent.
void RegisterListView() { RegisterBuiltIn("SysListView32", ListViewProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
