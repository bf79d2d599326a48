// The 802.1X tab's "Client Certification" page: whether a client certificate is used, which
// one of the personal store, and whether it comes from this computer or a smart card.
#pragma once

#include "controls/CComboBoxSuper.h"
#include "platform/Platform.h"
#include "profiles/CClientCertificateList.h"
#include "res/resource.h"

class CPageClientCertificationDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_CLIENT_CERT };
  explicit CPageClientCertificationDlg(CWnd* pParent = NULL);

  BOOL UseClientCert = 0;
  int UseSmartCard = 0;  // 0 a certificate on this computer, 1 a smart card
  CComboBoxSuper m_Combo;
  CClientCertificateList m_CertList;

  void EnableCertControls(BOOL on);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
