// Drawer pane 7: asks again for a tunnel identity and password the network rejected.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CInvalidIDPW : public CDialog {
 public:
  enum { IDD = IDD_INVALID_ID_PW };

  explicit CInvalidIDPW(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
