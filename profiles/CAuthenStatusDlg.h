// Drawer pane 5: the log of 802.1X authentication status texts, with the adapter's name and
// the current profile above it.
#pragma once

#include <vector>

#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "platform/kits/CQuickList.h"
#include "res/resource.h"

// The pane shows texts of g_AuthStatusRing (controller/CoreGlobals.h) by index; "OK" in an
// entry clears the log.
// To the pane: wParam is the ring index of the text to show.
inline constexpr UINT WMU_AUTH_STATUS = WM_APP + 2;

class CAuthenStatusDlg : public CDialog {
 public:
  enum { IDD = IDD_AUTHEN_STATUS };

  struct LogEntry {
    CString strTime;
    CString strText;
  };

  explicit CAuthenStatusDlg(CWnd* pParent = NULL);

  // Empties the log and reads the adapter's and the current profile's names afresh.
  void RefreshTexts();
  // Appends one status text, stamped with the time of day.
  void AppendStatus(LPCSTR text);
  const std::vector<LogEntry>& Log() const { return m_log; }

  CString m_strCardName;
  CString m_strProfileName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnOkButton();
  afx_msg void OnCancelButton();
  afx_msg LRESULT OnAuthStatus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnListCellRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void ReadRegistryTexts();

  std::vector<LogEntry> m_log;
  CSeparator m_Separator;
  CStatic m_CardName;
  CStatic m_ProfileName;
  CQuickList m_List;
  CShadeButtonST m_btnCancel;
  CShadeButtonST m_btnOk;
  UINT_PTR m_nTimer = 0;
};
