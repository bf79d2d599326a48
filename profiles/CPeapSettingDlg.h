// Drawer pane 8: asks for a one-time or new 802.1X password.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPeapSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_PEAP_SETTING };

  explicit CPeapSettingDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
