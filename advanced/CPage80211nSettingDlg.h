// The 802.11n page: the adapter's block-ack capability and the block-ack sessions it holds.
#pragma once

#include "platform/Platform.h"
#include "res/resource.h"

class CPage80211nSettingDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_80211N_SETTING };

  explicit CPage80211nSettingDlg(CWnd* pParent = NULL);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()
};
