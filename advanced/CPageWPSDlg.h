// The WPS page: Wi-Fi Protected Setup by push button or PIN, the WPS access points in range
// and the credentials runs produced.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageWPSDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_WPS };

  explicit CPageWPSDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
