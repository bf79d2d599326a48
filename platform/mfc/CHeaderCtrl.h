// The header of a report-view list control.
#pragma once

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommonControls.h"

// Gives typed access to a header control's columns by zero-based position, with HDITEM structures
// carrying their properties.
class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  int GetItemCount() const;
  BOOL GetItem(int nPos, HDITEM* pHeaderItem) const;
  BOOL SetItem(int nPos, HDITEM* pHeaderItem);
  int InsertItem(int nPos, HDITEM* phdi);
  BOOL DeleteItem(int nPos);
};
