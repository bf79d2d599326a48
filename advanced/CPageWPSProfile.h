// Drawer pane 6: one WPS credential, shown read-only for an enrollee or edited for the
// registrar.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageWPSProfile : public CDialog {
 public:
  enum { IDD = IDD_WPS_PROFILE };

  explicit CPageWPSProfile(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
