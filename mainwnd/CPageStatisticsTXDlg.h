// The statistics page's Transmit tab: one counter per row, right-aligned.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPageStatisticsTXDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_STATISTICS_TX };

  explicit CPageStatisticsTXDlg(CWnd* pParent = NULL);

  CString m_strTxOk;
  CString m_strTxNoRetry;  // its row stays hidden
  CString m_strTxRetried;
  CString m_strTxNoAck;
  CString m_strRtsOk;
  CString m_strRtsFail;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
