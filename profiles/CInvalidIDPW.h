// Drawer pane 7: asks again for a tunnel identity and password the network rejected.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CInvalidIDPW : public CDialog {
 public:
  enum { IDD = IDD_INVALID_ID_PW };

  explicit CInvalidIDPW(CWnd* pParent = NULL);

  // Set this before the dialog is created: OnInitDialog reads it once, and FALSE hides the
  // identity, password and domain fields.
  BOOL m_bShowTunnel = TRUE;
  CString m_strCardName;
  CString m_strMessage;
  CString m_strProfileName;
  CString m_strTunnelId;
  CString m_strTunnelPassword;
  CString m_strDomain;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  // Both click handlers forward to the virtual methods, so a button and a direct call to OnOK or
  // OnCancel behave alike.
  afx_msg void OnOkButton() { OnOK(); }
  afx_msg void OnCancelButton() { OnCancel(); }
  DECLARE_MESSAGE_MAP()

 private:
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;
};
