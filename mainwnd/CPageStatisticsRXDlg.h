// The statistics page's Receive tab: one counter per row, right-aligned.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageStatisticsRXDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_STATISTICS_RX };

  explicit CPageStatisticsRXDlg(CWnd* pParent = NULL);

  // Setting these strings does not change the screen by itself: UpdateData(FALSE) has to run
  // afterwards, so that DoDataExchange copies them into the value controls of the tab.
  CString m_strRxOk;
  CString m_strRxCrc;
  CString m_strRxDropped;
  CString m_strRxDuplicate;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
