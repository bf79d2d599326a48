/*
 * Keeps list-view state in this object and answers the list messages from it; whatever WindowProc
 * does not handle goes on to CListCtrl. WM_PAINT runs through PaintList to PaintCell, which asks
 * the parent about the cell and draws the answer without caching it. Input runs the other way:
 * HitTestCell turns a click into row and column, Select moves the selection and scrolls, and
 * Notify informs the parent. Painting and hit testing depend on one layout, with fixed row and
 * header heights, columns summed from the left and m_nTop as the first row, so change both
 * together.
 */
#include "platform/kits/CQuickList.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQuickList, CListCtrl)

namespace {

constexpr COLORREF kGridColor = RGB(0xDC, 0xDC, 0xDC);

void FillColor(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

}  // namespace

CQuickList::CQuickList()
    : m_crBk(::GetSysColor(COLOR_WINDOW)), m_crText(::GetSysColor(COLOR_WINDOWTEXT)) {}

CQuickList::~CQuickList() = default;

// Before the window exists there is no style to read, so a header is assumed and the layout
// helpers still give an answer.
bool CQuickList::HasHeader() const {
  return m_hWnd == nullptr || (GetStyle() & LVS_NOCOLUMNHEADER) == 0;
}

// Counts whole rows only: a client 100 pixels high with a header gives (100 - 20) / 18 = 4, and
// the 8 pixels left over do not count. The clamp covers a client shorter than the header.
int CQuickList::VisibleRows() const {
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  const int top = HasHeader() ? kHeaderHeight : 0;
  return std::max(0, (client.Height() - top) / kRowHeight);
}

// With a header and m_nTop at 5, row 7 starts at 20 + 2 * 18 = 56. A column out of range gets a
// rectangle of zero width, and a row scrolled above the top gets a smaller or negative y.
CRect CQuickList::CellRect(int item, int subItem) const {
  int left = 0;
  for (int i = 0; i < subItem && i < GetColumnCount(); ++i) left += m_columns[i].width;
  const int width = (subItem >= 0 && subItem < GetColumnCount()) ? m_columns[subItem].width : 0;
  const int top = (HasHeader() ? kHeaderHeight : 0) + (item - m_nTop) * kRowHeight;
  return CRect(left, top, left + width, top + kRowHeight);
}

int CQuickList::HitTestCell(CPoint point, int* subItem) const {
  const int top = HasHeader() ? kHeaderHeight : 0;
  // This return and the one for a point below the last row leave *subItem untouched, so a caller
  // sets it beforehand.
  if (point.y < top || point.x < 0) return -1;
  // Reverses the row formula of CellRect: with m_nTop at 5, y = 56 gives 5 + 36 / 18 = 7.
  const int item = m_nTop + (point.y - top) / kRowHeight;
  if (item >= m_nItems) return -1;
  int column = -1;
  int left = 0;
  for (int i = 0; i < GetColumnCount(); ++i) {
    // The right edge is exclusive, so neighbours share no pixel and a zero-width column cannot be
    // hit. A point to the right of the last column still returns its row, with column -1.
    if (point.x >= left && point.x < left + m_columns[i].width) {
      column = i;
      break;
    }
    left += m_columns[i].width;
  }
  if (subItem) *subItem = column;
  return item;
}

// The parent fills in a structure that lives on this stack frame. SendMessageA returns only once
// the parent has handled the message, so the parent must not keep the pointer. Without a parent
// the caller gets the defaults of QuickListCell plus the fields set here.
QuickListCell CQuickList::RequestCell(int item, int subItem) const {
  QuickListCell cell;
  cell.pList = const_cast<CQuickList*>(this);
  cell.nItem = item;
  cell.nSubItem = subItem;
  cell.bSelected = item == m_nSelected;
  HWND parent = ::GetParent(m_hWnd);
  if (parent) {
    ::SendMessageA(parent, WMU_LIST_CELL_REQUEST, static_cast<WPARAM>(GetDlgCtrlID()),
                   reinterpret_cast<LPARAM>(&cell));
  }
  return cell;
}

// The item is -1 when the click met no row; the point stays in client coordinates.
void CQuickList::Notify(UINT code, int item, int subItem, CPoint point) const {
  HWND parent = ::GetParent(m_hWnd);
  if (!parent) return;
  NMITEMACTIVATE nm{};
  nm.hdr.hwndFrom = m_hWnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  nm.hdr.code = code;
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = point;
  ::SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void CQuickList::Select(int item, bool notify) {
  // An index out of range becomes -1, which clears the selection.
  if (item < -1 || item >= m_nItems) item = -1;
  // An unchanged row ends here, so there is no repaint, no notification and no scrolling back to a
  // selected row that was scrolled out.
  if (item == m_nSelected) return;
  m_nSelected = item;
  if (item >= 0) {
    // Scrolls by the least amount that shows the row: with 4 rows and m_nTop at 0, selecting row 6
    // sets m_nTop to 6 - 4 + 1 = 3. Counting at least one row keeps the formula right in a window
    // too low for a whole row.
    const int rows = std::max(1, VisibleRows());
    if (item < m_nTop) m_nTop = item;
    if (item >= m_nTop + rows) m_nTop = item - rows + 1;
  }
  Invalidate(FALSE);
  // Mouse and keyboard handling pass true; the list messages pass false, so a selection made by
  // the program sends no LVN_ITEMCHANGED.
  if (notify) {
    HWND parent = ::GetParent(m_hWnd);
    if (parent) {
      NMLISTVIEW nm{};
      nm.hdr.hwndFrom = m_hWnd;
      nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
      nm.hdr.code = LVN_ITEMCHANGED;
      nm.iItem = item;
      nm.uNewState = LVIS_SELECTED | LVIS_FOCUSED;
      nm.uChanged = LVIF_STATE;
      ::SendMessageA(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    }
  }
}

// Relies on PaintList having selected the font and set the transparent text mode.
void CQuickList::PaintHeader(HDC dc, const CRect& client) const {
  CRect bar(client.left, client.top, client.right, client.top + kHeaderHeight);
  FillColor(dc, bar, ::GetSysColor(COLOR_BTNFACE));
  int left = 0;
  for (const Column& c : m_columns) {
    CRect cell(left, bar.top, left + c.width, bar.bottom);
    ::DrawEdge(dc, &cell, BDR_RAISEDINNER, BF_RECT);
    CRect text = cell;
    text.DeflateRect(6, 0);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const UINT align = c.format == LVCFMT_RIGHT ? DT_RIGHT : c.format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    ::DrawTextA(dc, c.caption.GetString(), c.caption.GetLength(), &text,
                align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    left += c.width;
  }
}

void CQuickList::PaintCell(HDC dc, const CRect& rect, int item, int subItem) const {
  QuickListCell cell = RequestCell(item, subItem);
  const bool selected = item == m_nSelected;
  // CLR_DEFAULT means the parent chose no colour, so the list's own applies. Selection overrides
  // any background, but a text colour the parent set explicitly survives it.
  COLORREF back = cell.crBack != CLR_DEFAULT ? cell.crBack : m_crBk;
  COLORREF text = cell.crText != CLR_DEFAULT ? cell.crText : m_crText;
  if (selected) {
    back = ::GetSysColor(COLOR_HIGHLIGHT);
    if (cell.crText == CLR_DEFAULT) text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  FillColor(dc, rect, back);
  CRect content = rect;
  content.DeflateRect(2, 1);
  // A progress cell ends in this branch, so its image and text are not drawn.
  if (cell.bProgress) {
    CRect bar = content;
    bar.DeflateRect(1, 2);
    // BF_ADJUST shrinks bar to the inside of the edge, which keeps the fills below from painting
    // over the border.
    if (cell.nProgressEdge) ::DrawEdge(dc, &bar, cell.nProgressEdge, BF_RECT | BF_ADJUST);
    FillColor(dc, bar, RGB(255, 255, 255));
    // A maximum of zero or less leaves the empty white bar and avoids the division. Otherwise the
    // value is clamped first: 30 of 120 in a bar 80 pixels wide fills 20 pixels.
    if (cell.nProgressMax > 0) {
      CRect filled = bar;
      const int value = std::clamp(cell.nProgressValue, 0, cell.nProgressMax);
      filled.right = bar.left + bar.Width() * value / cell.nProgressMax;
      if (filled.right > filled.left) FillColor(dc, filled, cell.crProgress);
    }
    return;
  }
  if (cell.nImage >= 0 && m_hSmallImages) {
    int cx = 16, cy = 16;
    ::ImageList_GetIconSize(m_hSmallImages, &cx, &cy);
    ::ImageList_Draw(m_hSmallImages, cell.nImage, dc, content.left,
                     content.top + (content.Height() - cy) / 2, ILD_TRANSPARENT);
    content.left += cx + 3;
  }
  if (cell.strText.IsEmpty()) return;
  // Bold and italic start from a copy of the window's own font, so face and size match the plain
  // cells. The derived font lives for this one cell.
  HFONT base = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  HFONT styled = nullptr;
  if ((cell.bBold || cell.bItalic) && base) {
    LOGFONTA lf{};
    ::GetObjectA(base, sizeof lf, &lf);
    if (cell.bBold) lf.lfWeight = FW_BOLD;
    if (cell.bItalic) lf.lfItalic = TRUE;
    styled = ::CreateFontIndirectA(&lf);
  }
  HGDIOBJ old = styled ? ::SelectObject(dc, styled) : nullptr;
  ::SetTextColor(dc, text);
  const int format = subItem < GetColumnCount() ? m_columns[subItem].format : LVCFMT_LEFT;
  const UINT align = format == LVCFMT_RIGHT ? DT_RIGHT : format == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  ::DrawTextA(dc, cell.strText.GetString(), cell.strText.GetLength(), &content,
              align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
  // The old font goes back first, because a GDI font must not be deleted while it is selected into
  // a device context.
  if (old) ::SelectObject(dc, old);
  if (styled) ::DeleteObject(styled);
}

void CQuickList::PaintList(HDC dc) const {
  if (dc == nullptr) return;
  CRect client;
  ::GetClientRect(m_hWnd, &client);
  // WM_ERASEBKGND erases nothing, so this fill is what clears old content, including the area
  // below the last row.
  FillColor(dc, client, m_crBk);
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : nullptr;
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  // VisibleRows leaves out a row cut off by the bottom edge; the extra one paints it.
  const int rows = VisibleRows() + 1;
  for (int item = m_nTop; item < m_nItems && item < m_nTop + rows; ++item) {
    for (int sub = 0; sub < GetColumnCount(); ++sub) {
      CRect r = CellRect(item, sub);
      // Columns run left to right, so everything after this one is outside too, and the parent is
      // spared requests for cells nobody sees.
      if (r.left >= client.right) break;
      PaintCell(dc, r, item, sub);
    }
  }
  if (m_dwExStyle & LVS_EX_GRIDLINES) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, kGridColor);
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    // Each line sits on the pixel just above a row's top. Running one index past the last row,
    // when it is on screen, draws the line beneath it.
    for (int item = m_nTop; item <= std::min(m_nItems, m_nTop + rows); ++item) {
      const int y = CellRect(item, 0).top - 1;
      ::MoveToEx(dc, client.left, y, nullptr);
      ::LineTo(dc, client.right, y);
    }
    int x = 0;
    for (const Column& c : m_columns) {
      x += c.width;
      ::MoveToEx(dc, x - 1, HasHeader() ? kHeaderHeight : 0, nullptr);
      ::LineTo(dc, x - 1, client.bottom);
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
  }
  // Painted after the rows and grid, so the bar covers the first grid line, which falls on y = 19
  // inside the header.
  if (HasHeader()) PaintHeader(dc, client);
  ::SetBkMode(dc, oldMode);
  if (oldFont) ::SelectObject(dc, oldFont);
}

// A case that returns has dealt with the message completely; one that breaks lets the base class
// answer it.
LRESULT CQuickList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_INSERTCOLUMNA: {
      const auto* lvc = reinterpret_cast<const LVCOLUMNA*>(lParam);
      if (lvc == nullptr) return -1;
      Column c;
      if ((lvc->mask & LVCF_TEXT) && lvc->pszText) c.caption = lvc->pszText;
      if (lvc->mask & LVCF_WIDTH) c.width = std::max(0, lvc->cx);
      // Only the two justification bits are kept, so the painting code can compare the format
      // directly with LVCFMT_RIGHT and LVCFMT_CENTER.
      if (lvc->mask & LVCF_FMT) c.format = lvc->fmt & 3;
      // An index past the end appends: with 3 columns, index 10 becomes 3, and the real position
      // is returned.
      const int at = std::clamp(static_cast<int>(wParam), 0, GetColumnCount());
      m_columns.insert(m_columns.begin() + at, c);
      Invalidate(FALSE);
      return at;
    }
    case LVM_DELETECOLUMN: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= GetColumnCount()) return FALSE;
      m_columns.erase(m_columns.begin() + at);
      Invalidate(FALSE);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      const int at = static_cast<int>(wParam);
      return (at >= 0 && at < GetColumnCount()) ? m_columns[at].width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
      const int at = static_cast<int>(wParam);
      if (at < 0 || at >= GetColumnCount()) return FALSE;
      // The low word is read as signed, so -1 ends up as width 0 and not as 65535.
      m_columns[at].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
      Invalidate(FALSE);
      return TRUE;
    }
    case LVM_SETITEMCOUNT:
      // A shrinking list must not leave stale indices: going from 10 rows to 5 drops a selection
      // on row 7 and pulls m_nTop back from 6 to 4.
      m_nItems = std::max(0, static_cast<int>(wParam));
      if (m_nSelected >= m_nItems) m_nSelected = -1;
      m_nTop = std::clamp(m_nTop, 0, std::max(0, m_nItems - 1));
      Invalidate(FALSE);
      return TRUE;
    case LVM_GETITEMCOUNT:
      return m_nItems;
    case LVM_DELETEALLITEMS:
      m_nItems = 0;
      m_nSelected = -1;
      m_nTop = 0;
      Invalidate(FALSE);
      return TRUE;
    case LVM_GETNEXTITEM: {
      const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      // At most one row is selected, so a search loop ends after one hit: from -1 it gets row 7,
      // and from 7 it gets -1.
      if ((LOWORD(lParam) & (LVNI_SELECTED | LVNI_FOCUSED)) != 0) {
        return m_nSelected > start ? m_nSelected : -1;
      }
      return start + 1 < m_nItems ? start + 1 : -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return m_nSelected >= 0 ? 1 : 0;
    case LVM_GETSELECTIONMARK:
      return m_nSelected;
    case LVM_SETSELECTIONMARK: {
      const int old = m_nSelected;
      Select(static_cast<int>(lParam), false);
      return old;
    }
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
      if (item == nullptr) return FALSE;
      const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
      // Only the selection bit has an effect. Clearing it counts for the selected row or for index
      // -1; clearing it on another row changes nothing.
      if (item->stateMask & LVIS_SELECTED) {
        if (item->state & LVIS_SELECTED) Select(index, false);
        else if (index == -1 || index == m_nSelected) Select(-1, false);
      }
      return TRUE;
    }
    case LVM_GETITEMSTATE: {
      const int index = static_cast<int>(wParam);
      // Selection and focus are always the same row here, so both bits are offered and lParam
      // picks the wanted ones.
      return index == m_nSelected && index >= 0 ? ((LVIS_SELECTED | LVIS_FOCUSED) & lParam) : 0;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      const DWORD old = m_dwExStyle;
      // A zero mask replaces all styles. Otherwise only masked bits change: old 5, mask 4 and
      // value 0 leave 1.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      m_dwExStyle = (m_dwExStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return m_dwExStyle;
    case LVM_SETIMAGELIST:
      // The previous handle goes back to the caller; this class destroys neither the old list nor
      // the current one.
      if (wParam == LVSIL_SMALL) {
        HIMAGELIST old = m_hSmallImages;
        m_hSmallImages = reinterpret_cast<HIMAGELIST>(lParam);
        return reinterpret_cast<LRESULT>(old);
      }
      break;
    case LVM_GETIMAGELIST:
      if (wParam == LVSIL_SMALL) return reinterpret_cast<LRESULT>(m_hSmallImages);
      break;
    case LVM_SETBKCOLOR:
      m_crBk = static_cast<COLORREF>(lParam);
      return TRUE;
    case LVM_GETBKCOLOR:
      return m_crBk;
    case LVM_SETTEXTCOLOR:
      m_crText = static_cast<COLORREF>(lParam);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return m_crText;
    case LVM_GETTOPINDEX:
      return m_nTop;
    case LVM_GETCOUNTPERPAGE:
      return VisibleRows();
    case LVM_ENSUREVISIBLE: {
      const int item = static_cast<int>(wParam);
      const int rows = std::max(1, VisibleRows());
      // Scrolls like Select but leaves the selection alone; an index out of range is ignored.
      if (item >= 0 && item < m_nItems) {
        if (item < m_nTop) m_nTop = item;
        if (item >= m_nTop + rows) m_nTop = item - rows + 1;
        Invalidate(FALSE);
      }
      return TRUE;
    }
    case LVM_REDRAWITEMS:
      Invalidate(FALSE);
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // The coordinates are signed, since a point can lie left of or above the client area.
      CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
      ::SetFocus(m_hWnd);
      int sub = -1;
      const int item = HitTestCell(point, &sub);
      // Selecting comes before notifying, so a parent that calls GetSelectedItem while handling
      // the click sees the new row. A click on no row clears the selection.
      Select(item, true);
      Notify(message == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK, item, sub, point);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_HOME || wParam == VK_END) {
        // With nothing selected, Up and Down both lead to row 0. The four keys are consumed even
        // when the list is empty.
        int next = m_nSelected;
        if (wParam == VK_UP) next = std::max(0, m_nSelected - 1);
        if (wParam == VK_DOWN) next = std::min(m_nItems - 1, m_nSelected + 1);
        if (wParam == VK_HOME) next = 0;
        if (wParam == VK_END) next = m_nItems - 1;
        if (m_nItems > 0) Select(next, true);
        return 0;
      }
      break;
    case WM_MOUSEWHEEL: {
      // One wheel notch is 120, hence 3 rows; turning away from the user is positive and lowers
      // m_nTop. With 10 rows and 4 visible, m_nTop stops at 6 so the last page stays full.
      const int delta = static_cast<short>(HIWORD(wParam));
      const int maxTop = std::max(0, m_nItems - VisibleRows());
      m_nTop = std::clamp(m_nTop - delta / 40, 0, maxTop);
      Invalidate(FALSE);
      return 0;
    }
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to move between controls.
      return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
      // Claims the erase as done, which avoids a flash of background before PaintList fills the
      // client area itself.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also validates the update region; without it Windows would keep sending
      // WM_PAINT.
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      PaintList(dc);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    default:
      break;
  }
  return CListCtrl::WindowProc(message, wParam, lParam);
}
