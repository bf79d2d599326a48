// A list view control (report view, owner data included).
#pragma once

#include "platform/afxcore/Position.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommonControls.h"

// Only pointers to these two classes appear below, so users of this header need not include their
// definitions.
class CHeaderCtrl;
class CImageList;

// Wraps a SysListView32 window. Items and columns are addressed by zero-based index, and an item's
// index changes when others are inserted or removed before it.
class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int InsertColumn(int nCol, const LVCOLUMN* pColumn);
  // With the default -1, width and subitem are left out of the request.
  int InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT,
                   int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol);
  int GetColumnWidth(int nCol) const;
  BOOL SetColumnWidth(int nCol, int cx);

  int InsertItem(const LVITEM* pItem);
  int InsertItem(int nItem, LPCTSTR lpszItem);
  int InsertItem(int nItem, LPCTSTR lpszItem, int nImage);
  int InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask,
                 int nImage, LPARAM lParam);
  BOOL DeleteItem(int nItem);
  BOOL DeleteAllItems();
  // The caller sets mask, iItem and iSubItem first, and for text also a buffer and its size.
  BOOL GetItem(LVITEM* pItem) const;
  BOOL SetItem(const LVITEM* pItem);
  BOOL SetItemText(int nItem, int nSubItem, LPCTSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  int GetItemCount() const;
  // Owner data: the number of items the control asks the parent about.
  BOOL SetItemCount(int nItems);
  // The default flag avoids repainting the whole control when the count changes.
  BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL);

  int GetNextItem(int nItem, int nFlags) const;
  // Start of a selection walk: loop while the position is not NULL, passing it to
  // GetNextSelectedItem.
  POSITION GetFirstSelectedItemPosition() const;
  int GetNextSelectedItem(POSITION& pos) const;
  UINT GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int iIndex);
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  BOOL SetItemState(int nItem, LVITEM* pItem);
  UINT GetItemState(int nItem, UINT nMask) const;

  DWORD SetExtendedStyle(DWORD dwNewStyle);
  DWORD GetExtendedStyle() const;
  // Returns the object previously set for that type. No ownership is taken, so the caller keeps
  // pImageList alive while it is in use.
  CImageList* SetImageList(CImageList* pImageList, int nImageListType);
  BOOL EnsureVisible(int nItem, BOOL bPartialOK);
  CHeaderCtrl* GetHeaderCtrl() const;
  BOOL RedrawItems(int nFirst, int nLast);
  // nCode picks the part measured, such as LVIR_BOUNDS or LVIR_LABEL.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  int GetTopIndex() const;
  int GetCountPerPage() const;
  BOOL SetBkColor(COLORREF cr);
  COLORREF GetBkColor() const;
  BOOL SetTextColor(COLORREF cr);
  COLORREF GetTextColor() const;
  BOOL SetTextBkColor(COLORREF cr);
  COLORREF GetTextBkColor() const;

 private:
  // Borrowed pointers, indexed by list type: LVSIL_NORMAL, LVSIL_SMALL and LVSIL_STATE are 0, 1
  // and 2.
  CImageList* m_imageLists[3] = {nullptr, nullptr, nullptr};
};
