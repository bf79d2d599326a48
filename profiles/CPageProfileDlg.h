// The Profile page: the stored station profiles with their details, Create New, Edit, Delete
// and Activate. The tray menu reads its rows and activates through it.
#pragma once

#include <vector>

#include "platform/Platform.h"
#include "res/resource.h"

// One row of the profile list.
struct ProfileListRow {
  int nLinkState = -1;
  CString strName;
  CString strSsid;
  BOOL bSecured = FALSE;
  int nNetworkIcon = 1;
};

class CPageProfileDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_PROFILE };

  explicit CPageProfileDlg(CWnd* pParent = NULL);

  // Rebuilds the rows from the profile file, newest activation first, and the list with them.
  void RefreshProfileList();
  // Makes the row's profile current and applies it.
  BOOL ActivateProfile(int row);
  // Switches the main window to the Status view, then activates the row.
  void ActivateProfileAndShowStatus(int row);
  const std::vector<ProfileListRow>& Rows() const { return m_rows; }
  // The name offered for a new profile: "PROF" and one more than the largest number that
  // follows "PROF" in a row's name.
  void MakeNewProfileName(CString& name) const;

  CString m_strAppliedSsid;
  CString m_strCurrentName;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg LRESULT OnListCellRequest(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<ProfileListRow> m_rows;
};
