// Drawer pane 2: the editor of one station profile, on General Config, Security and 8021X
// tabs.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CProfileEditorDlg : public CDialog {
 public:
  enum { IDD = IDD_PROFILE_EDITOR };

  explicit CProfileEditorDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
