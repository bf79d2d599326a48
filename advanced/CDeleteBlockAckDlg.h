// Drawer pane 10: asks the adapter to tear down block-ack sessions (DELBA) with a peer, on one
// TID ("-") or all of them ("-All"), as originator or as recipient.
#pragma once

#include <vector>

#include "advanced/BlockAckRecords.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPage80211nSettingDlg;

class CDeleteBlockAckDlg : public CDialog {
 public:
  enum { IDD = IDD_DELETE_BLOCK_ACK };

  explicit CDeleteBlockAckDlg(CWnd* pParent = NULL);

  BOOL m_bOriginator = TRUE;
  BOOL m_bSingleTid = TRUE;
  BOOL m_bAllSessions = FALSE;
  std::vector<BaRecord> m_Records;
  int m_nTid = 0;
  BYTE m_Peer[6] = {};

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
  CListCtrl m_lstPeers;
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;

 public:
  CPage80211nSettingDlg* m_pHtPage = NULL;
};
