// The 802.1X tab's server certificate page: whether the server's certificate chain is
// checked, the trusted root authority, and the server name with its rule.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "platform/Platform.h"
#include "profiles/CServerCertificateList.h"
#include "res/resource.h"

class CPageServerCertificationDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_SERVER_CERT };

  explicit CPageServerCertificationDlg(CWnd* pParent = NULL);

  BOOL UseServerCert = 0;
  BOOL IntermediateCert = 0;
  int NameRule = 0;  // 0 the server name must match exactly, 1 the domain must end in it
  CString ServerName;
  // The trusted authorities and the one selected (none: any trusted authority).
  CServerCertificateList m_CertList;

  // The controls follow the flag; with the flag on the authorities are loaded again.
  void ApplyServerCertState();
  // Selects the authority of that hash ("- Any Trusted CA -" when none of the list has it).
  void SelectByHash(const BYTE* hash, DWORD length);
  // Reloads the list from the "ROOT" store into the combo box and selects its first row in
  // sorted order.
  void LoadRootCertificates();
  // Appends the certificates of the system store of that name to the list.
  void ReadCertStore(LPCSTR storeName);
  void FreeCertList(int keepIndex) { m_CertList.FreeCertList(keepIndex); }
  const CertDesc& GetSelected() const { return m_CertList.GetSelected(); }
  CComboBoxSuper& Combo() { return m_comboCa; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnUseClicked();
  afx_msg void OnNameRuleClicked();
  afx_msg void OnSelchangeCa();
  DECLARE_MESSAGE_MAP()

 private:
  void EnableServerControls(BOOL enable);

  CButtonST m_chkUse;
  CButtonST m_chkIntermediate;
  CButtonST m_rbExact;
  CButtonST m_rbDomain;
  CComboBoxSuper m_comboCa;
};
