// The link status view: association, network, addresses, rates, throughput and the signal
// and noise bars. The main window keeps two: the Status page and the drawer's pane 0.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CLinkStatusDlg : public CDialog {
 public:
  enum { IDD = IDD_LINK_STATUS };

  explicit CLinkStatusDlg(CWnd* pParent = NULL);

  // The byte counters of the previous sample; the statistics page's counter reset clears them
  // so the next throughput sample starts afresh.
  DWORD m_dwPrevTxBytes = 0;
  DWORD m_dwPrevRxBytes = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
