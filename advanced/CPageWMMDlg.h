// The WMM page: Wi-Fi Multimedia, its power save per access category and direct links.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageWMMDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_WMM };

  explicit CPageWMMDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
