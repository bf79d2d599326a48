// The 802.1X tab's "EAP Fast" page: provisioning mode, the protected access credential and
// its file, and the provisioning tunnel.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageEAPFastDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_EAP_FAST };
  explicit CPageEAPFastDlg(CWnd* pParent = NULL);

  BOOL ProvisionMode = 0;
  BOOL UsePac = 1;
  int m_nProvisioningTunnel = 0;  // 0 EAP-MSCHAP v2, 1 EAP-TLS / smart card, 2 Generic Token Card
  CString PacFilePath;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  DECLARE_MESSAGE_MAP()
};
