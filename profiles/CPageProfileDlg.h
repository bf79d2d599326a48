// The Profile page: the stored station profiles with their details, Create New, Edit, Delete
// and Activate.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageProfileDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_PROFILE };

  explicit CPageProfileDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
