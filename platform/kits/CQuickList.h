// An owner-data report list that paints itself: it keeps only the columns, the item count
// and the selection, and asks its parent for each visible cell (WMU_LIST_CELL_REQUEST,
// QuickListCell.h), drawing the text, font, image, colours or progress bar of the answer.
// Clicks select a row and reach the parent as NM_CLICK / NM_DBLCLK with the item and column.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "platform/kits/QuickListCell.h"

class CQuickList : public CListCtrl {
  DECLARE_DYNAMIC(CQuickList)

 public:
  CQuickList();
  ~CQuickList() override;

  static constexpr int kRowHeight = 18;
  static constexpr int kHeaderHeight = 20;

  // The rectangle of one cell in client coordinates (the row may be scrolled out).
  CRect CellRect(int item, int subItem) const;
  // The row under a client point, -1 for none; column in *subItem when given.
  int HitTestCell(CPoint point, int* subItem) const;
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  int GetSelectedItem() const { return m_nSelected; }
  // Asks the parent about one cell, as painting does.
  QuickListCell RequestCell(int item, int subItem) const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Paints the whole list into dc (the window's client rectangle).
  void PaintList(HDC dc) const;

 private:
  struct Column {
    CString caption;
    int width = 0;
    int format = LVCFMT_LEFT;
  };

  bool HasHeader() const;
  int VisibleRows() const;
  void Select(int item, bool notify);
  void Notify(UINT code, int item, int subItem, CPoint point) const;
  void PaintCell(HDC dc, const CRect& rect, int item, int subItem) const;
  void PaintHeader(HDC dc, const CRect& client) const;

  std::vector<Column> m_columns;
  int m_nItems = 0;
  int m_nSelected = -1;
  int m_nTop = 0;
  DWORD m_dwExStyle = 0;
  HIMAGELIST m_hSmallImages = nullptr;
  COLORREF m_crBk;
  COLORREF m_crText;
};
