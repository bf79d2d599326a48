// The 802.1X tab's "Server Certification" page: whether the server's certificate chain is
// checked, against which authority, and the server name it must carry.
#pragma once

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
  int NameRule = 0;  // 0 exact name, 1 domain must end in the name
  CString ServerName;
  CComboBoxSuper m_Combo;
  CServerCertificateList m_CertList;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
