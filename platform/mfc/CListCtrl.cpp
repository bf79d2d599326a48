/*
 * Drives a list view window by turning calls into LVM_ messages. State lives in the control, apart
 * from the image list pointers kept so that a replaced one can be handed back. The simpler insert,
 * text, data and state calls fill a zeroed LVITEM or LVCOLUMN, whose mask says which fields the
 * control may read, and pass it to the overload that sends it. Results are the control's own
 * replies cast to the declared type, so failures surface as its values, such as -1 or FALSE.
 */
#include "platform/mfc/CListCtrl.h"

#include <string>

#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CHeaderCtrl.h"
#include "platform/mfcgdi/CImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
// Messages carry structure addresses in LPARAM. The template also accepts pointers to const, so
// callers need no cast of their own.
template <class T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}
}  // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create("SysListView32", nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), Ptr(pColumn)));
}

// For the width and subitem, -1 means "not given": the mask bit stays clear and the control
// ignores the field. With nWidth 80 and nSubItem -1, the mask holds text, format and width only.
int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth,
                            int nSubItem) {
  LVCOLUMN column{};
  column.mask = LVCF_TEXT | LVCF_FMT;
  // LVCOLUMN has a non-const text pointer because the same structure also receives text; on
  // insertion the control only reads it.
  column.pszText = const_cast<LPSTR>(lpszColumnHeading);
  column.fmt = nFormat;
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}
int CListCtrl::GetColumnWidth(int nCol) const {
  return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}
// The width goes in the low word, so only 16 bits of cx arrive: 120 is sent as 0x0078 and -1 as
// 0xFFFF.
BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol),
                                       MAKELPARAM(static_cast<WORD>(cx), 0)));
}

int CListCtrl::InsertItem(const LVITEM* pItem) {
  return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Ptr(pItem)));
}
// With LVIF_TEXT alone in the mask, the zeros passed for state, image and lParam are not applied
// to the new item.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}
// The shorter text overloads end here. Only fields named in nMask take effect, so a caller passing
// lParam must include LVIF_PARAM. The result is the new item's index or -1, and in a sorted list
// that index can differ from nItem.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam) {
  LVITEM item{};
  item.mask = nMask;
  item.iItem = nItem;
  item.state = nState;
  item.stateMask = nStateMask;
  item.pszText = const_cast<LPSTR>(lpszItem);
  item.iImage = nImage;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int nItem) {
  return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, Ptr(pItem)));
}
BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, Ptr(pItem)));
}

// The item index travels in WPARAM and the structure supplies only the column and text, so neither
// mask nor iItem is filled in.
BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = const_cast<LPSTR>(lpszText);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&item)));
}

// nLen is the full buffer size including the terminating NUL, so at most nLen - 1 characters of
// text come back.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
  LVITEM item{};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Ptr(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // The control copies at most the buffer it is given; grow until the text fits.
  for (int nLen = 256; nLen <= 64 * 1024; nLen *= 4) {
    std::string buffer(static_cast<size_t>(nLen), '\0');
    const int nRes = GetItemText(nItem, nSubItem, buffer.data(), nLen);
    // A result of nLen - 1 may be cut short, so only a smaller one is accepted. For 300
    // characters, the 256-byte buffer yields 255 and is rejected; the 1024-byte one yields 300 and
    // is returned. A negative result becomes an empty string.
    if (nRes < nLen - 1) return CString(buffer.data(), nRes < 0 ? 0 : nRes);
  }
  // Text that filled every buffer is returned cut to what 64 KB can hold.
  std::string buffer(64 * 1024, '\0');
  const int nRes = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
  return CString(buffer.data(), nRes < 0 ? 0 : nRes);
}

// LVIF_PARAM alone limits the change to the item's lParam, leaving text, image and state as they
// were.
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&item);
}
// The structure starts zeroed, so 0 comes back both for a stored zero and when the control fills
// nothing in. Code that must tell these apart should call GetItem and test its result.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM item{};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  GetItem(&item);
  return static_cast<DWORD_PTR>(item.lParam);
}
int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
BOOL CListCtrl::SetItemCount(int nItems) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems)));
}
// Unlike SetItemCount, which sends no flags, this passes the LVSICF_ bits that control repainting
// and scrolling when the count changes.
BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount),
                                       static_cast<LPARAM>(dwFlags)));
}

// The search begins after nItem, so -1 includes the first item. A result of -1 means nothing
// further matched.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem),
                                      MAKELPARAM(static_cast<WORD>(nFlags), 0)));
}
// The position is the item index plus one, so NULL means "no more".
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  return reinterpret_cast<POSITION>(static_cast<INT_PTR>(1 + GetNextItem(-1, LVNI_SELECTED)));
}
// Returns the item pos names and moves pos to the next selected one. With items 2 and 5 selected,
// pos starts as 3; the first call returns 2 and leaves 6, the second returns 5 and leaves NULL,
// since 1 + -1 is 0. The walk goes by index, so inserting or deleting items midway shifts what pos
// refers to.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  const int nOldPos = static_cast<int>(reinterpret_cast<INT_PTR>(pos)) - 1;
  pos = reinterpret_cast<POSITION>(static_cast<INT_PTR>(1 + GetNextItem(nOldPos, LVNI_SELECTED)));
  return nOldPos;
}
UINT CListCtrl::GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
int CListCtrl::SetSelectionMark(int iIndex) {
  return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex));
}
// Only the bits in nMask change. Passing LVIS_SELECTED as the mask with state 0 deselects the item
// and leaves its focus alone.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM item{};
  item.stateMask = nMask;
  item.state = nState;
  return SetItemState(nItem, &item);
}
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Ptr(pItem)));
}
UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem),
                                       static_cast<LPARAM>(nMask)));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
  return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}
DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // A NULL image list sends a NULL handle, which removes the control's current list of that type.
  SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
              reinterpret_cast<LPARAM>(pImageList != nullptr ? pImageList->m_hImageList : nullptr));
  // The message has already gone out by now; this check only keeps the index within the three
  // remembered slots, 0 to 2.
  if (nImageListType < 0 || nImageListType > 2) return nullptr;
  // The previous object comes from the slot, not from the control's reply, so NULL is returned if
  // no list was set through this method before.
  CImageList* pOld = m_imageLists[nImageListType];
  m_imageLists[nImageListType] = pImageList;
  return pOld;
}
BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return CHandleMap::Get().FromHandleAs<CHeaderCtrl>(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)));
}
BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
  return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}
BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // LVM_GETITEMRECT reads the wanted part, an LVIR_ code, from left before overwriting the
  // rectangle, so this must precede the send. lpRect must not be NULL.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Ptr(lpRect)));
}
BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  // Here too the rectangle carries input: top holds the subitem index and left the LVIR_ code, and
  // both are replaced by the result.
  ref.top = iSubItem;
  ref.left = nArea;
  return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), Ptr(&ref)));
}
int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr)); }
COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }
COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }
BOOL CListCtrl::SetTextBkColor(COLORREF cr) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr));
}
COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }
