// The 802.1X tab's client certificate page: the certificate of the current user's personal
// store the profile authenticates with, or the smart card.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CComboBoxSuper.h"
#include "platform/Platform.h"
#include "profiles/CClientCertificateList.h"
#include "res/resource.h"

class CPageClientCertificationDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_CLIENT_CERT };

  explicit CPageClientCertificationDlg(CWnd* pParent = NULL);

  BOOL UseClientCert = 0;
  int UseSmartCard = 0;  // 0 a certificate on this computer, 1 the smart card
  // The certificate list with the four shown texts and the selected description.
  CClientCertificateList m_CertList;

  // The flag, shown on its check box; the list, its texts and the radios follow it.
  void EnableCertControls(BOOL on);
  // On for TLS, and for PEAP with EAP-TLS inside (the list is loaded then); off otherwise.
  void EnableForMethod(int method, int peapInner);
  // The methods that need the certificate: flag on, its check box locked, the list loaded.
  void SwitchOn();
  // The check box may be used again; the list stays as the flag says.
  void UnlockCheck();
  // Selects the certificate of that hash (none when no certificate of the list has it).
  void SelectByHash(const BYTE* hash, DWORD length);
  // Reloads the list from the current user's "MY" store into the combo box and selects its
  // first row.
  void LoadUserCertificates();
  // Appends the certificates of the current user's system store of that name to the list.
  void ReadCertStore(LPCSTR storeName);
  void FreeCertList(int keepIndex) { m_CertList.FreeCertList(keepIndex); }
  const CertDesc& GetSelected() const { return m_CertList.GetSelected(); }
  CComboBoxSuper& Combo() { return m_comboCert; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnUseClicked();
  afx_msg void OnSelchangeCert();
  DECLARE_MESSAGE_MAP()

 private:
  // The selected description's four texts into the statics beside their labels.
  void ShowCertTexts();

  CButtonST m_chkUse;
  CButtonST m_rbComputer;
  CButtonST m_rbSmartCard;
  CComboBoxSuper m_comboCert;
};
