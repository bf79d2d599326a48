// The 802.11n page of the access-point details: the HT information of the access point's
// elements as a list of properties under their element headings.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "platform/kits/CQuickList.h"
#include "res/resource.h"

struct HtInfoRow {
  BYTE bHeading;
  CString strName;
  CString strValue;
};

class CPage80211nDlg : public CDialog {
 public:
  enum { IDD = IDD_AP_80211N };
  static constexpr int kItemCount = 55;
  static constexpr int kRowCount = 64;

  explicit CPage80211nDlg(CWnd* pParent = NULL);

  // Items 0..54 of the HT description; the last tells whether the elements are there.
  CString m_strItems[kItemCount];

  void FillHtInfoList();
  void Refresh();
  const std::vector<HtInfoRow>& Rows() const { return m_Rows; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg LRESULT OnCellRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<HtInfoRow> m_Rows;
  CQuickList m_List;
};
