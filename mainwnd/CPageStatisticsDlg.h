// The statistics page: the driver's transmit and receive frame counters on two tabs, with a
// counter reset. Shown, it reads the counters every two seconds.
#pragma once

#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "res/resource.h"

class CTabDialog;
class CPageStatisticsTXDlg;
class CPageStatisticsRXDlg;

class CPageStatisticsDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_STATISTICS };
  static constexpr UINT_PTR kTimerId = 1;
  static constexpr UINT kTimerPeriodMs = 2000;

  explicit CPageStatisticsDlg(CWnd* pParent = NULL);
  ~CPageStatisticsDlg() override;

  CTabDialog* m_pTabHost = NULL;
  CShadeButtonST* m_pTxTab = NULL;
  CShadeButtonST* m_pRxTab = NULL;
  CPageStatisticsTXDlg* m_pTxPage = NULL;
  CPageStatisticsRXDlg* m_pRxPage = NULL;

  // One reading of the counters onto both tabs (what the timer does).
  void RefreshCounters();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnResetCounter();
  DECLARE_MESSAGE_MAP()

 private:
  BOOL CreateTabs();

  CShadeButtonST m_btnReset;
  CFont m_BarFont;
};
