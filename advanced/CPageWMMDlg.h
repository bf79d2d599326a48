// The WMM page: Wi-Fi Multimedia on and off, its power save (APSD) per access category, and
// direct link setup with the list of the adapter's established direct links, polled every
// second while the page shows. A change that needs a new association reconnects the current
// Native Wifi connection, or re-associates by OID.
#pragma once

#include <vector>

#include "advanced/WmmSettings.h"
#include "controls/CButtonST.h"
#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "platform/kits/CQuickList.h"
#include "res/resource.h"

// The selected direct-link row (-1 for none) and its MAC text.
extern int g_nWmmDlsSelRow;
extern CString g_strWmmDlsSelMac;

struct DlsRow {
  CString Mac;
  int Timeout = 0;
};

class CPageWMMDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_WMM };

  explicit CPageWMMDlg(CWnd* pParent = NULL);
  ~CPageWMMDlg() override;

  BYTE m_OwnMac[6] = {};
  BOOL m_bAcBe = 0;
  BOOL m_bAcBk = 0;
  BOOL m_bAcVi = 0;
  BOOL m_bAcVo = 0;
  CString m_strWmmStatus;
  CString m_strPowerSaveStatus;
  CString m_strDirectLinkStatus;
  CString m_strPeer[6];
  CString m_strTimeout = "60";
  BOOL m_bWmm = 1;
  BOOL m_bDirectLink = 0;
  BOOL m_bPowerSave = 0;
  std::vector<DlsRow> m_DlsRows;
  UINT_PTR m_nTimer = 0;

  void ReconnectAfterChange(BOOL keepWpaConnections);
  void PollDlsTable();
  void RefreshDlsList();
  void UpdateControlStates();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnWmmEnable();
  afx_msg void OnPowerSaveEnable();
  afx_msg void OnApsdAcChanged();
  afx_msg void OnDlsEnable();
  afx_msg void OnDlsSetup();
  afx_msg void OnDlsTearDown();
  afx_msg void OnDlsListClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDlsListDblClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnListCellRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The Power Save text: "Enabled" with the categories that are on, or "Disabled".
  CString PowerSaveText(BOOL withCategories) const;
  void EnableControls(const int* ids, int count, BOOL enable);
  void EnableDirectLinkControls(BOOL enable);
  void EnablePowerSaveCategories(BOOL enable);
  // The peer address the six octet edits hold; FALSE when an octet is not two hex digits.
  BOOL ReadPeerOctets(BYTE peer[6]) const;
  // Re-associates with the current network through the legacy OIDs.
  void ReassociateByOid();
  void SelectFocusedRow();

  CButtonST m_chkWmm;
  CButtonST m_chkPowerSave;
  CButtonST m_chkAcBk;
  CButtonST m_chkAcBe;
  CButtonST m_chkAcVi;
  CButtonST m_chkAcVo;
  CButtonST m_chkDirectLink;
  CSmartEdit m_edtPeer[6];
  CSmartEdit m_edtTimeout;
  CShadeButtonST m_btnSetup;
  CShadeButtonST m_btnTearDown;
  CQuickList m_lstDirectLinks;
};
