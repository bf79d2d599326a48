// Drawer pane 1: asks for the name of a network that hides its SSID.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CHiddenSsidDlg : public CDialog {
 public:
  enum { IDD = IDD_HIDDEN_SSID };

  explicit CHiddenSsidDlg(CWnd* pParent = NULL);

  CString m_strSsid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
