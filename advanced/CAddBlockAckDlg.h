// Drawer pane 9: sets up a block-ack session with a connected peer.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CAddBlockAckDlg : public CDialog {
 public:
  enum { IDD = IDD_ADD_BLOCK_ACK };

  explicit CAddBlockAckDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
