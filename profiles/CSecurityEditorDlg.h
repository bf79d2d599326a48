// Drawer pane 3: the connect-time security editor of a network without a stored profile.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CSecurityEditorDlg : public CDialog {
 public:
  enum { IDD = IDD_SECURITY_EDITOR };

  explicit CSecurityEditorDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
