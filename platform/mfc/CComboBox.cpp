/*
 * Wraps a combo box window: list, selection, edit field and drop-down are all reached by sending
 * CB_* messages, and nothing is cached in the object. Failures come back as the control's negative
 * codes, CB_ERR or CB_ERRSPACE, unchanged. Owner drawing comes in through OnChildNotify, which
 * spreads the parent's messages over three virtual methods.
 */
#include "platform/mfc/CComboBox.h"

#include <string>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("COMBOBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace {
LPARAM Text(LPCTSTR s) { return reinterpret_cast<LPARAM>(s); }
}  // namespace

// In a sorted combo the new item's place is chosen by the control, so use the returned index, not
// GetCount() - 1.
int CComboBox::AddString(LPCTSTR s) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, Text(s))); }
int CComboBox::InsertString(int nIndex, LPCTSTR s) {
  // Index -1 appends, and the sort order is not applied even when the combo has the sort style.
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(s)));
}
// Items after the deleted one move down by one; loops that delete should run from the end.
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
// -1 clears the selection, and the control then returns CB_ERR although nothing failed.
int CComboBox::SetCurSel(int nSelect) {
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}
int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
  // No size is passed along: the caller's buffer must hold GetLBTextLen(nIndex) + 1 characters.
  return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                      reinterpret_cast<LPARAM>(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  const int nLen = GetLBTextLen(nIndex);
  // A bad index empties the caller's string, so no earlier text is mistaken for the item's.
  if (nLen == CB_ERR) {
    rString.Empty();
    return;
  }
  // One more byte than the length, for the terminator the control writes: "COM3" has length 4 and
  // needs 5.
  std::string buffer(static_cast<size_t>(nLen) + 1, '\0');
  const int nGot = GetLBText(nIndex, buffer.data());
  // The count is held between 0 and nLen, so a failed second call gives an empty string and no
  // count can reach past the buffer.
  rString = CString(buffer.data(), nGot < 0 ? 0 : (nGot > nLen ? nLen : nGot));
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}
int CComboBox::FindString(int nStartAfter, LPCTSTR s) const {
  // Matches a prefix, starting after nStartAfter and wrapping round to the top; -1 searches the
  // whole list from its first item.
  return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(s)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCTSTR s) const {
  // Compares the whole string, without regard to case: "COM1" does not find "COM10" here, though
  // FindString would.
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(s)));
}
int CComboBox::SelectString(int nStartAfter, LPCTSTR s) {
  // Finds by prefix like FindString and selects the match; without one the selection stays as it
  // was.
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(s)));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  // A failure is CB_ERR, which looks the same as a stored value of -1.
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                      static_cast<LPARAM>(dwItemData)));
}
void* CComboBox::GetItemDataPtr(int nIndex) const {
  return reinterpret_cast<void*>(GetItemData(nIndex));
}
int CComboBox::SetItemDataPtr(int nIndex, void* pData) {
  // Only the pointer's value is stored; the object behind it must outlive the item and is not
  // freed with it.
  return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}
int CComboBox::SetDroppedWidth(UINT nWidth) { return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, nWidth)); }
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt)); }
int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
  // Index -1 sets the height of the selection field instead of a list item.
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), cyItemHeight));
}
int CComboBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}
BOOL CComboBox::LimitText(int nMaxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}
// The start is in the low word and the end in the high word, each limited to 16 bits.
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  // Both positions share one 32-bit parameter, and the casts keep a negative end from spilling
  // into the start. (0, -1) becomes 0xFFFF0000, which selects all the text.
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0,
                                       MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))));
}

// Empty defaults: an owner-drawn combo has to override DrawItem to show its items, and MeasureItem
// if they need another height.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CComboBox::DeleteItem(DELETEITEMSTRUCT*) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_DRAWITEM:
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
      break;
    case WM_MEASUREITEM:
      MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
      break;
    case WM_DELETEITEM:
      DeleteItem(reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
      break;
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, pResult);
  }
  // The three owner-draw messages count as answered even when the empty defaults ran, so pResult
  // reports TRUE.
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}
