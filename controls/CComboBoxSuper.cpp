/*
 * Draws each list item as one text or as ruled columns, and keeps the extra data of an item in a
 * heap record whose pointer sits in the item's data slot. Setters go through GetItemRecord, which
 * creates the record on first use; getters and DrawItem go through ExistingRecord, which never
 * does. WindowProc and DeleteItem free the records as items go. The slot therefore belongs to this
 * class: a host that stores its own non-zero value there would have it read, and later deleted, as
 * a record.
 */
#include "controls/CComboBoxSuper.h"

IMPLEMENT_DYNAMIC(CComboBoxSuper, CComboBox)

namespace {

// A hundred widths exist from construction, so SetColumnWidth already works before SetColumnCount
// is called.
constexpr int kInitialColumns = 100;
constexpr int kDefaultWidth = 50;
constexpr COLORREF kColumnLine = RGB(0xC0, 0xC0, 0xC0);

}  // namespace

CComboBoxSuper::CComboBoxSuper() : m_widths(kInitialColumns, kDefaultWidth) {}

CComboBoxSuper::~CComboBoxSuper() {
  // Records still attached when the window has gone (or never reported its deletions).
  if (m_hWnd) FreeAllRecords();
}

void CComboBoxSuper::SetColumnCount(int count) {
  m_bColumnCountSet = TRUE;
  // Resizing keeps the widths already set. Going from 100 to 3 keeps the first three, and a later
  // 5 adds two columns of 50 pixels. A negative count becomes 0.
  m_widths.resize(static_cast<size_t>(std::max(0, count)), kDefaultWidth);
  if (m_hWnd) Invalidate();
}

// Returns 1 when the width was stored, 0 for a negative column, and the column count for a column
// past the end.
int CComboBoxSuper::SetColumnWidth(int column, int width) {
  if (column < 0) return 0;
  if (column >= GetColumnCount()) return GetColumnCount();
  m_widths[static_cast<size_t>(column)] = width;
  if (m_hWnd) Invalidate();
  return 1;
}

int CComboBoxSuper::GetColumnWidth(int column) const {
  return column >= 0 && column < GetColumnCount() ? m_widths[static_cast<size_t>(column)] : 0;
}

ComboItemRecord* CComboBoxSuper::ExistingRecord(int item) const {
  if (item < 0 || item >= GetCount()) return nullptr;
  const DWORD_PTR data = GetItemData(item);
  // GetItemData reports failure as CB_ERR, which is -1 and would otherwise pass for a non-null
  // pointer. Zero means that the item has no record yet.
  if (data == 0 || data == static_cast<DWORD_PTR>(CB_ERR)) return nullptr;
  return reinterpret_cast<ComboItemRecord*>(data);
}

ComboItemRecord* CComboBoxSuper::GetItemRecord(int item) {
  if (item < 0 || item >= GetCount()) return nullptr;
  if (ComboItemRecord* existing = ExistingRecord(item)) return existing;
  auto* record = new ComboItemRecord;
  SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
  return record;
}

// Text for an item outside the list is dropped, because GetItemRecord gives null there.
void CComboBoxSuper::SetColumnText(int item, int column, const CString& text) {
  if (ComboItemRecord* record = GetItemRecord(item)) record->mapStrings[column] = text;
}

CString CComboBoxSuper::GetColumnText(int item, int column) const {
  CString text;
  if (item < 0 || item >= GetCount()) return text;
  // Column 0 is read from the list itself, so it needs no record; the other columns come back
  // empty until they are set.
  if (column == 0) {
    GetLBText(item, text);
    return text;
  }
  if (ComboItemRecord* record = ExistingRecord(item)) {
    auto it = record->mapStrings.find(column);
    if (it != record->mapStrings.end()) text = it->second;
  }
  return text;
}

BOOL CComboBoxSuper::SetItemTextColor(int item, COLORREF color) {
  ComboItemRecord* record = GetItemRecord(item);
  if (!record) return FALSE;
  record->crTextColor = color;
  Invalidate();
  return TRUE;
}

BOOL CComboBoxSuper::SetItemBold(int item, BOOL bold) {
  ComboItemRecord* record = GetItemRecord(item);
  if (!record) return FALSE;
  record->bBold = bold;
  Invalidate();
  return TRUE;
}

BOOL CComboBoxSuper::SetItemImage(int item, int image) {
  ComboItemRecord* record = GetItemRecord(item);
  if (!record) return FALSE;
  record->nImage = image;
  Invalidate();
  return TRUE;
}

BOOL CComboBoxSuper::SetItemUserValue(int item, DWORD value) {
  ComboItemRecord* record = GetItemRecord(item);
  if (!record) return FALSE;
  // No repaint here, unlike the other setters, because DrawItem does not read this value.
  record->dwItemData = value;
  return TRUE;
}

DWORD CComboBoxSuper::GetItemUserValue(int item) const {
  ComboItemRecord* record = ExistingRecord(item);
  return record ? record->dwItemData : 0;
}

void CComboBoxSuper::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr || GetCount() == 0) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  if (dc == nullptr || dc->m_hDC == nullptr) return;
  // itemID is unsigned: 0xFFFFFFFF, sent when there is no item, turns into -1 here and is caught
  // by the range check below.
  const int item = static_cast<int>(dis->itemID);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const COLORREF oldText = dc->GetTextColor();
  const COLORREF oldBk = dc->GetBkColor();
  CRect rect = dis->rcItem;
  if (selected) {
    dc->SetTextColor(::GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(::GetSysColor(COLOR_HIGHLIGHT));
    dc->FillSolidRect(&rect, ::GetSysColor(COLOR_HIGHLIGHT));
  } else {
    dc->FillSolidRect(&rect, oldBk);
  }
  // A combo with items but no selection asks to draw item -1 (its edit part): there is no
  // item to read, so only the background is drawn.
  if (item < 0 || item >= GetCount()) {
    dc->SetTextColor(oldText);
    dc->SetBkColor(oldBk);
    return;
  }
  CString text;
  GetLBText(item, text);
  ComboItemRecord* record = ExistingRecord(item);
  rect.DeflateRect(1, 0);
  // Declared at this level so that the font outlives all the drawing; it must be selected out of
  // the DC before it is destroyed on return.
  CFont bold;
  CFont* oldFont = nullptr;
  if (record) {
    if (record->bBold) {
      LOGFONTA lf{};
      if (CFont* current = dc->GetCurrentFont()) current->GetLogFont(&lf);
      lf.lfWeight = FW_BOLD;
      if (bold.CreateFontIndirect(&lf)) oldFont = dc->SelectObject(&bold);
    }
    // A selected item keeps the system highlight text colour unless its record holds a non-zero
    // colour. Since black is 0, black text turns to the highlight colour when selected.
    if (!selected || record->crTextColor != 0) dc->SetTextColor(record->crTextColor);
  }
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  // Most hosts never set a column count: they are plain lists, not a hundred 50-pixel
  // columns ruled across the item.
  if (!m_bColumnCountSet || GetColumnCount() < 2) {
    dc->DrawText(text, &rect, format);
  } else {
    CPen pen(PS_SOLID, 1, kColumnLine);
    CPen* oldPen = dc->SelectObject(&pen);
    int x = 0;
    for (int i = 0; i < GetColumnCount(); ++i) {
      const int width = m_widths[static_cast<size_t>(i)];
      const bool last = i == GetColumnCount() - 1;
      if (!last) {
        dc->MoveTo(rect.left + x + width, rect.top);
        dc->LineTo(rect.left + x + width, rect.bottom);
      }
      // With the item's left edge at 0, rect.left is 1 after the deflate. Widths of 50 then put
      // the first line at 51 and the second at 101, with cells from 2 to 51 and 52 to 101. The
      // last column ignores its width and takes the rest of the row.
      CRect cell(rect.left + x + 1, rect.top, last ? rect.right : rect.left + x + width, rect.bottom);
      CString cellText = text;
      if (i > 0) {
        cellText.Empty();
        if (record) {
          auto it = record->mapStrings.find(i);
          if (it != record->mapStrings.end()) cellText = it->second;
        }
      }
      dc->DrawText(cellText, &cell, format);
      x += width;
      if (rect.left + x >= rect.right) break;
    }
    // The pen is destroyed at the end of this block, so the DC has to let go of it first.
    dc->SelectObject(oldPen);
  }
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBk);
}

void CComboBoxSuper::MeasureItem(LPMEASUREITEMSTRUCT) {}

void CComboBoxSuper::DeleteItem(DELETEITEMSTRUCT* dis) {
  if (dis && dis->itemData != 0 && dis->itemData != static_cast<ULONG_PTR>(CB_ERR)) {
    delete reinterpret_cast<ComboItemRecord*>(dis->itemData);
    dis->itemData = 0;
  }
}

void CComboBoxSuper::FreeAllRecords() {
  for (int i = 0; i < GetCount(); ++i) {
    if (ComboItemRecord* record = ExistingRecord(i)) {
      delete record;
      // Clearing the slot makes a later DeleteItem or a second pass find nothing, so no record is
      // freed twice.
      SetItemData(i, 0);
    }
  }
}

// The records are freed here as the items go, whether or not the control reports each
// deletion to its parent: that keeps a record from outliving its item or being freed twice.
LRESULT CComboBoxSuper::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_DELETESTRING: {
      const int item = static_cast<int>(wParam);
      // This runs before the base class removes the item, while the index still names it;
      // afterwards the same index would mean the next item. A bad index yields null and is left to
      // the base class.
      if (ComboItemRecord* record = ExistingRecord(item)) {
        SetItemData(item, 0);
        delete record;
      }
      break;
    }
    case CB_RESETCONTENT:
    case WM_DESTROY:
      FreeAllRecords();
      break;
    default:
      break;
  }
  return CComboBox::WindowProc(message, wParam, lParam);
}
