// The Advanced page: wireless mode, country region, start with Windows and the radio
// settings applied with them.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

// The country chosen on this page; the About page shows it.
extern CString g_strCountryName;

class CPageAdvanceDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_ADVANCE };

  explicit CPageAdvanceDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
