// Drawer pane 5: the log of 802.1X authentication status texts, with the adapter's name and
// the current profile above it.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CAuthenStatusDlg : public CDialog {
 public:
  enum { IDD = IDD_AUTHEN_STATUS };

  explicit CAuthenStatusDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
