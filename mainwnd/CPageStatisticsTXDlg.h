// The statistics page's Transmit tab: one counter per row.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageStatisticsTXDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_STATISTICS_TX };

  explicit CPageStatisticsTXDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
