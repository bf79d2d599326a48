// The Profile page: the stored station profiles with their details, Create New, Edit, Delete
// and Activate. The tray menu reads its rows and activates through it.
#pragma once

#include <functional>
#include <vector>

#include "controls/CSeparator.h"
#include "controls/CShadeButtonST.h"
#include "platform/Platform.h"
#include "platform/kits/CQuickList.h"
#include "platform/wlanapi/WlanApi.h"
#include "res/resource.h"

// One row of the profile list.
struct ProfileListRow {
  int nLinkState = -1;
  CString strName;
  CString strSsid;
  BOOL bSecured = FALSE;
  int nNetworkIcon = 1;
};

// The thresholds of the profile last shown in the details panel (the editor's Edit presets
// its fields from them).
extern CString g_strDetailRts;
extern CString g_strDetailFrag;

inline constexpr UINT IDT_PROFILE_LINK_CHECK = 2;

class CPageProfileDlg : public CDialog {
 public:
  enum { IDD = IDD_PAGE_PROFILE };

  // The eleven values of the details panel, in the order of their controls.
  enum DetailValue {
    kDetailName,
    kDetailSsid,
    kDetailNetworkType,
    kDetailAuth,
    kDetailEncryption,
    kDetail8021x,
    kDetailChannel,
    kDetailPowerSave,
    kDetailTxPower,
    kDetailRts,
    kDetailFrag,
    kDetailCount,
  };

  explicit CPageProfileDlg(CWnd* pParent = NULL);

  // Rebuilds the rows from the profile file, newest activation first, and the list with them.
  void RefreshProfileList();
  // Makes the row's profile current and applies it.
  BOOL ActivateProfile(int row);
  // Switches the main window to the Status view, then activates the row.
  void ActivateProfileAndShowStatus(int row);
  // Resets the station file's active copy of the profile keys ("Config") to an open
  // infrastructure network without SSID and without a current profile: the deletion of the
  // current profile and the site survey's connect start from it.
  static void ClearCurrentProfile();
  // "PROF" and one more than the largest number that follows "PROF" in a row's name.
  void MakeNewProfileName(CString& name) const;
  const std::vector<ProfileListRow>& Rows() const { return m_rows; }
  const CString& DetailText(int value) const { return m_strDetail[value]; }

  CString m_strAppliedSsid;
  CString m_strCurrentName;

  // The same over the registry store (the driver key's "Profile\Station" subkeys, in their
  // order): the list, the details of a row, and its activation, which copies the profile's
  // values into the driver key and keeps the single sign-on state in line.
  void RefreshProfileListFromRegistry();
  void ShowProfileDetailsFromRegistry(int row);
  BOOL ActivateProfileFromRegistry(int row);
  void CheckSingleSignOnOnActivation(const CString& name, BOOL suits);
  // Drops a profile of that name from the single sign-on state.
  void RemoveSingleSignOnProfile(const CString& name);
  // Whether the user cancelled the sign-on at logon.
  BOOL ReadSingleSignOnCancelled();

  afx_msg void OnCreateNew();
  afx_msg void OnEdit();
  afx_msg void OnDelete();
  afx_msg void OnActivate();

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnListCellRequest(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnProfileEditState(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // A profile's value by key, from whichever store holds it.
  using KeyReader = std::function<CString(LPCSTR)>;
  static ProfileListRow MakeProfileRow(const CString& name, const KeyReader& read);
  void FillDetailTexts(const CString& name, const KeyReader& read);
  void ReadCurrentName();
  void FillProfileList();
  void BuildProfileRows();
  void InsertRowByActiveTime(std::vector<std::time_t>& times, std::time_t when, const ProfileListRow& row);
  void RefreshListView();
  void ShowProfileDetails();
  void ClearDetails();
  void EnableRowButtons(BOOL enable);
  // The row the commands act on: the focused one, else the only one; -1 after telling the
  // user that nothing is selected.
  int CommandRow();
  BOOL CommandsAllowed() const;
  BOOL IsRowActive(int row) const;
  BOOL IsSsidOfCurrentProfile(const CString& ssid) const;
  void DeleteServiceProfile(int row, BOOL active);
  void SelectRow(int row);
  void CheckLink();
  // The live connection's authentication, cipher and network type against the profile's.
  static BOOL CheckLinkAuth(const WLAN_CONNECTION_ATTRIBUTES& connection, LPCSTR name);
  static BOOL CheckLinkCipher(const WLAN_CONNECTION_ATTRIBUTES& connection, LPCSTR name);
  static BOOL CheckLinkNetworkType(const WLAN_CONNECTION_ATTRIBUTES& connection, LPCSTR name);

  struct ButtonCaption;
  static const ButtonCaption kButtons[4];

  CSeparator m_Separator;
  CQuickList m_List;
  CString m_strDetail[kDetailCount];
  CShadeButtonST m_btnNew;
  CShadeButtonST m_btnEdit;
  CShadeButtonST m_btnDelete;
  CShadeButtonST m_btnActivate;
  std::vector<ProfileListRow> m_rows;
  CImageList m_imageList;
  UINT_PTR m_nTimer = 0;
};
