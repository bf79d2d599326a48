// A trackbar ("slider") control.
#pragma once

#include "platform/mfc/CWnd.h"

// Wraps a msctls_trackbar32 window.
class CSliderCtrl : public CWnd {
  DECLARE_DYNAMIC(CSliderCtrl)

 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Limits must fit in 16 bits. Repainting is off by default, so pass TRUE when changing a visible
  // slider.
  void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
  void SetRangeMin(int nMin, BOOL bRedraw = FALSE);
  void SetRangeMax(int nMax, BOOL bRedraw = FALSE);
  void GetRange(int& nMin, int& nMax) const;
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int nPos);
  int GetPos() const;
  void SetTicFreq(int nFreq);
  int SetPageSize(int nSize);
  int GetPageSize() const;
  // Sets the arrow key distance and returns the old one.
  int SetLineSize(int nSize);
  int GetLineSize() const;
};
