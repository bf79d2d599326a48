// The statistics page: the driver's transmit and receive frame counters on two tabs, with a
// counter reset.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageStatisticsDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_STATISTICS };

  explicit CPageStatisticsDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
