// Drawer pane 1: asks for the name of a network that hides its SSID. OK hands the name to the
// site survey and continues its connect; Cancel closes the drawer.
#pragma once

#include "controls/CShadeButtonST.h"
#include "controls/CSmartEdit.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CHiddenSsidDlg : public CDialog {
 public:
  enum { IDD = IDD_HIDDEN_SSID };

  explicit CHiddenSsidDlg(CWnd* pParent = NULL);

  CString m_strSsid;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnOkButton() { OnOK(); }
  afx_msg void OnCancelButton() { OnCancel(); }
  DECLARE_MESSAGE_MAP()

 private:
  CStatic m_Label;
  CSmartEdit m_Edit;
  CShadeButtonST m_btnOk;
  CShadeButtonST m_btnCancel;
};
