/*
 * Wraps the system's LISTBOX control. Most methods send one message and cast the answer, so a
 * failure shows up as the control's own LB_ERR or LB_ERRSPACE, both negative. Owner drawing runs
 * the other way: the parent's WM_DRAWITEM and related messages come back through OnChildNotify,
 * which calls virtuals that a derived class overrides.
 */
#include "platform/mfc/CListBox.h"

#include <string>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
}

namespace {
// The pointer goes through unchanged. An owner-drawn list box without LBS_HASSTRINGS stores this
// value itself as the item's data and copies no text.
LPARAM Text(LPCTSTR s) { return reinterpret_cast<LPARAM>(s); }
}  // namespace

int CListBox::AddString(LPCTSTR s) { return static_cast<int>(SendMessage(LB_ADDSTRING, 0, Text(s))); }
// An index of -1 appends. Unlike AddString, this does not sort, even with LBS_SORT.
int CListBox::InsertString(int nIndex, LPCTSTR s) {
  return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), Text(s)));
}
// Returns the number of items left. Later items move up one place, so a loop that deletes several
// should run from the last index down.
int CListBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
// -1 clears the selection, and the control then answers LB_ERR although nothing failed.
int CListBox::SetCurSel(int nSelect) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}
// The control is not told the buffer's size, so the caller must provide GetTextLen plus one
// characters.
int CListBox::GetText(int nIndex, LPTSTR lpszText) const {
  return static_cast<int>(SendMessage(LB_GETTEXT, static_cast<WPARAM>(nIndex),
                                      reinterpret_cast<LPARAM>(lpszText)));
}
void CListBox::GetText(int nIndex, CString& rString) const {
  const int nLen = GetTextLen(nIndex);
  if (nLen == LB_ERR) {
    rString.Empty();
    return;
  }
  // The extra character is for the terminator: a text of 5 needs 6.
  std::string buffer(static_cast<size_t>(nLen) + 1, '\0');
  const int nGot = GetText(nIndex, buffer.data());
  // Holds the length within 0 to nLen, so an error gives an empty string and no count can reach
  // past the buffer.
  rString = CString(buffer.data(), nGot < 0 ? 0 : (nGot > nLen ? nLen : nGot));
}
int CListBox::GetTextLen(int nIndex) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}
// The search starts after nStartAfter and wraps round to the top; -1 covers the list from its
// first item. It matches beginnings, FindStringExact whole texts.
int CListBox::FindString(int nStartAfter, LPCTSTR s) const {
  return static_cast<int>(SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), Text(s)));
}
int CListBox::FindStringExact(int nIndexStart, LPCTSTR s) const {
  return static_cast<int>(SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), Text(s)));
}
int CListBox::SelectString(int nStartAfter, LPCTSTR s) {
  return static_cast<int>(SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), Text(s)));
}
// An item whose stored value is -1 cannot be told from LB_ERR by the result alone.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                      static_cast<LPARAM>(dwItemData)));
}
void* CListBox::GetItemDataPtr(int nIndex) const {
  return reinterpret_cast<void*>(GetItemData(nIndex));
}
int CListBox::SetItemDataPtr(int nIndex, void* pData) {
  return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}
int CListBox::GetItemHeight(int nIndex) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CListBox::GetSel(int nIndex) const {
  return static_cast<int>(SendMessage(LB_GETSEL, static_cast<WPARAM>(nIndex)));
}
int CListBox::SetSel(int nIndex, BOOL bSelect) {
  // Here the state is the WPARAM and the index the LPARAM, the reverse of the usual order. An
  // index of -1 applies to all items of a multiple-selection list.
  return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}
int CListBox::GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int nIndex) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}
int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
  return static_cast<int>(SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nIndex),
                                      reinterpret_cast<LPARAM>(lpRect)));
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
void CListBox::DeleteItem(DELETEITEMSTRUCT*) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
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
  // The caller may pass no result pointer; returning TRUE marks the message as handled either way.
  if (pResult != nullptr) *pResult = TRUE;
  return TRUE;
}
