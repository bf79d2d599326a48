// Drawer pane 10: tears down one or all block-ack sessions.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CDeleteBlockAckDlg : public CDialog {
 public:
  enum { IDD = IDD_DELETE_BLOCK_ACK };

  explicit CDeleteBlockAckDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
