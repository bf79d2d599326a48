// The WPS page of the access-point details: the security and the WPS attributes the access
// point advertises.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageWPSStatusDlg : public CDialog {
 public:
  enum { IDD = IDD_AP_WPS };
  static constexpr int kTextCount = 10;

  explicit CPageWPSStatusDlg(CWnd* pParent = NULL);

  // Authentication, encryption, config methods, device password id, selected registrar,
  // state, version, setup locked, UUID-E, RF bands.
  CString m_strTexts[kTextCount];

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
