// The 802.1X tab's EAP-FAST page: provisioning mode, the provisioning tunnel (with the
// program INI's EAP-FAST enhancement only), and the protected access credential file.
#pragma once

#include "controls/CButtonST.h"
#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CPage8021XDlg;

class CPageEAPFastDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_EAP_FAST };

  explicit CPageEAPFastDlg(CWnd* pParent = NULL);

  BOOL ProvisionMode = 0;
  BOOL UsePac = 1;
  int ProvisioningTunnel = 0;  // 0 EAP-MSCHAP v2, 1 EAP-TLS / Smart Card, 2 Generic Token Card
  CString PacFilePath;

  // The tab buttons of the 802.1X tab as its method and the tunnels want them.
  void UpdateFastTabs(int method);
  // Runs the command of the current provisioning tunnel again.
  void ReapplyTunnel();
  // The provisioning-tunnel commands.
  afx_msg void OnTunnelMschapV2();
  afx_msg void OnTunnelTls();
  afx_msg void OnTunnelGtc();
  // Import, the path and the provisioning switch follow the credential switch.
  void ApplyUsePac();
  // The program INI's [Advance] "EAPFastEnhancement" is "1".
  static BOOL IsEnhancementOn();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  afx_msg void OnUsePacClicked();
  afx_msg void OnProvisionClicked();
  afx_msg void OnImport();
  afx_msg void OnRemove();
  DECLARE_MESSAGE_MAP()

 private:
  CPage8021XDlg* Owner() const;
  // The name page's tunnel password group on or off, and its password-mode group shown when
  // the tunnel is the token card (always for the token card's own command).
  void AdjustNamePage(BOOL tunnelPassword, BOOL forceModeGroup);
  void SetTunnel(int tunnel, const char* caption);

  CButtonST m_chkProvision;
  CButtonST m_chkUsePac;
  CButtonST m_btnTunnel;
  CShadeButtonST m_btnImport;
  CShadeButtonST m_btnRemove;
};
