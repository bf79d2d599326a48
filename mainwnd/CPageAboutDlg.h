// The About page: the utility's, driver's, EEPROM's and firmware's versions, the adapter's
// MAC address and country, beside the product picture.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageAboutDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_ABOUT };

  explicit CPageAboutDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
