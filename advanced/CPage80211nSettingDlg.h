// The 802.11n page: the adapter's block-ack capability (A-MSDU, SM power save, MPDU
// aggregation, manual or automatic block-ack setup, MPDU density), sent to the driver and
// kept in the driver key's "BACapability", and the block-ack sessions the adapter holds as
// originator and as recipient, refreshed every second while the page shows.
#pragma once

#include <vector>

#include "advanced/BlockAckRecords.h"
#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "platform/kits/CQuickList.h"
#include "res/resource.h"

inline constexpr UINT IDT_PAGE_REFRESH = 1;

// One row of a session list: the peer and the texts of TID 0..7.
struct BaListRow {
  CString Mac;
  CString Tid[8];
};

class CPage80211nSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_80211N_SETTING };

  explicit CPage80211nSettingDlg(CWnd* pParent = NULL);

  int m_nBaSetupMode = 1;  // 0 manual, 1 automatic
  BOOL m_bMpduAggregation = 1;
  int m_nBaCapByte1 = 32;
  int m_nBaCapByte0 = 32;
  CString m_strMpduDensity = "0";
  std::vector<BaListRow> m_OriginatorRows;
  std::vector<BaListRow> m_RecipientRows;
  std::vector<BaRecord> m_OriginatorRecords;
  std::vector<BaRecord> m_RecipientRecords;
  BOOL m_bAmsdu = 1;
  int m_nAmsduSize = 0;  // 0: 3839 bytes, 1: 7935 bytes
  int m_nSmps = 0;       // 0 SM enable, 1 static, 2 dynamic
  UINT_PTR m_nTimer = 0;

  void PackBaCapability(BaCapabilityRecord* record) const;
  void UnpackBaCapability(const BaCapabilityRecord& record);
  // 0: from the driver, 1: from the registry.
  void LoadBaCapability(int source);
  void LoadBaCapabilityFromDriver();
  void LoadBaCapabilityFromRegistry();
  void ApplyBaCapabilityToDriver();
  void SaveBaCapability();
  void UpdateControlStates();
  void RefreshBaSessions();

  std::vector<BaRecord> GetOriginatorBaRecords() const { return m_OriginatorRecords; }
  std::vector<BaRecord> GetRecipientBaRecords() const { return m_RecipientRecords; }
  int GetBaCapByte0() const { return m_nBaCapByte0; }
  int GetBaCapByte1() const { return m_nBaCapByte1; }
  // A list has rows and a selected row.
  BOOL HasSelectedSession();
  // OID_GEN_MEDIA_CONNECT_STATUS reads 0.
  static BOOL IsMediaConnected();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnApply();
  afx_msg void OnCheckChanged();
  afx_msg void OnSetupModeChanged();
  afx_msg void OnOriginatorAdd();
  afx_msg void OnRecipientAdd();
  afx_msg void OnOriginatorDelete();
  afx_msg void OnRecipientDelete();
  afx_msg void OnOriginatorDeleteAll();
  afx_msg void OnRecipientDeleteAll();
  afx_msg LRESULT OnCellRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void SetupBaList(CQuickList& list);
  void RebuildOriginatorList(const BaSessionTable& table);
  void RebuildRecipientList(const BaSessionTable& table);
  // One side: its rows and records from its entries; returns TRUE when the count byte's
  // number of entries was reached and the list shows them.
  void RebuildSide(const BaSessionEntry* entries, int count, BYTE side, std::vector<BaListRow>& rows,
                   std::vector<BaRecord>& records, CQuickList& list);
  void AddSessionRow(const BaSessionEntry& entry, std::vector<BaListRow>& rows);
  void MakeBaRecords(const BaSessionEntry& entry, BYTE side, std::vector<BaRecord>& records);
  void RefreshSessionList(CQuickList& list, const std::vector<BaListRow>& rows);
  void OpenAddPane(BOOL originator);
  void OpenDeletePane(BOOL originator, BOOL allSessions);
  void OpenDrawerOnPane(int pane);

  CSeparator m_sepAmsdu;
  CSeparator m_sepSmps;
  CSeparator m_sepMpdu;
  CSeparator m_sepOriginator;
  CSeparator m_sepRecipient;
  CButtonST m_chkAmsdu;
  CButtonST m_rbAmsdu3839;
  CButtonST m_rbAmsdu7935;
  CButtonST m_rbSmpsEnable;
  CButtonST m_rbSmpsStatic;
  CButtonST m_rbSmpsDynamic;
  CButtonST m_chkMpdu;
  CButtonST m_rbManual;
  CButtonST m_rbAuto;
  CComboBoxSuper m_cbDensity;
  CShadeButtonST m_btnApply;
  CShadeButtonST m_btnOriginatorAdd;
  CShadeButtonST m_btnOriginatorDelete;
  CShadeButtonST m_btnOriginatorDeleteAll;
  CShadeButtonST m_btnRecipientAdd;
  CShadeButtonST m_btnRecipientDelete;
  CShadeButtonST m_btnRecipientDeleteAll;
  CQuickList m_lstOriginator;
  CQuickList m_lstRecipient;
};
