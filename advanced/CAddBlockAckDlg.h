// Drawer pane 9: asks the adapter to set up a block-ack session (ADDBA) with a peer on one
// TID and window size, as originator or as recipient.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPage80211nSettingDlg;

class CAddBlockAckDlg : public CDialog {
 public:
  enum { IDD = IDD_ADD_BLOCK_ACK };

  explicit CAddBlockAckDlg(CWnd* pParent = NULL);

  int m_nTid = 0;
  int m_nWindowSize = 32;
  BYTE m_Peer[6] = {};
  CPage80211nSettingDlg* m_pHtPage = NULL;
  BOOL m_bOriginator = TRUE;

  void FillPeerList();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnOK();
  afx_msg void OnCancelCmd();
  DECLARE_MESSAGE_MAP()

 private:
  CComboBoxSuper m_cbTid;
  CSmartEdit m_edtWindow;
  CListCtrl m_lstPeers;
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;
};
