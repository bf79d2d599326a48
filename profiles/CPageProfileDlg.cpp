/*
 * Keeps the Profile page's list and details panel in step with the stored profiles. A refresh
 * reads the profile file into m_rows, one row per section, and then tells the list only how many
 * rows there are; the list asks back for each cell through OnListCellRequest. A click reads the
 * chosen profile again, fills m_strDetail and pushes the texts to the controls with
 * UpdateData(FALSE). m_strCurrentName ties the page together: a row is the active one when its
 * name equals that string without regard to case. The row and detail builders read through a
 * KeyReader, so another store can use them too.
 */
#include "profiles/CPageProfileDlg.h"

#include <cstdlib>
#include <ctime>
#include <iterator>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "platform/kits/QuickListCell.h"
#include "profiles/ProfileTexts.h"
#include "profiles/store/ProfileIniStore.h"

// ShowProfileDetails writes both once a row's texts are filled. Clearing the panel leaves them as
// they were.
CString g_strDetailRts;
CString g_strDetailFrag;

namespace {

constexpr UINT kProfileLinkCheckMs = 3000;
constexpr UINT kListHeading = 103;
// MakeProfileRow compares the trimmed mode names with these loaded strings, so the comparison
// follows the displayed wording, not the stored codes.
constexpr UINT kOpenText = 146;
constexpr UINT kNoneText = 123;
constexpr UINT kAdhocText = 120;
// Indexes into the image strip loaded from IDB_SITE_LIST; the list draws them as a cell's nImage.
constexpr int kSecuredImage = 5;
constexpr int kConnectedImage = 6;

// The list's columns: caption, share of the list's width, alignment.
struct ProfileColumn {
  LPCSTR caption;
  // The shares add up to 0.96, and each width is cut to whole pixels: a list 410 wide gets 16,
  // 114, 229, 16 and 16, which is 391 in all and leaves some room at the right.
  double share;
  int format;
};
constexpr ProfileColumn kColumns[] = {
    {"", 0.04, LVCFMT_CENTER}, {"NAME", 0.28, LVCFMT_LEFT}, {"SSID", 0.56, LVCFMT_LEFT},
    {"", 0.04, LVCFMT_CENTER}, {"", 0.04, LVCFMT_CENTER},
};

// The details panel: label, its caption (0: the template's own), the value it labels, and
// whether the row shows.
struct DetailRow {
  int labelId;
  UINT captionId;
  int valueId;
  BOOL shown;
};
// The order must follow DetailValue, because DoDataExchange uses one index for both this table and
// m_strDetail.
constexpr DetailRow kDetailRows[CPageProfileDlg::kDetailCount] = {
    {IDC_PROFILE_NAME_LABEL, 39, IDC_PROFILE_NAME, TRUE},
    {IDC_PROFILE_SSID_LABEL, 40, IDC_PROFILE_SSID, TRUE},
    {IDC_PROFILE_NETWORK_TYPE_LABEL, 44, IDC_PROFILE_NETWORK_TYPE, TRUE},
    {IDC_PROFILE_AUTH_LABEL, 42, IDC_PROFILE_AUTH, TRUE},
    {IDC_PROFILE_ENCRYPTION_LABEL, 43, IDC_PROFILE_ENCRYPTION, TRUE},
    {IDC_PROFILE_8021X_LABEL, 6258, IDC_PROFILE_8021X, TRUE},
    {IDC_PROFILE_CHANNEL_LABEL, 41, IDC_PROFILE_CHANNEL, TRUE},
    {IDC_PROFILE_POWER_SAVE_LABEL, 6259, IDC_PROFILE_POWER_SAVE, FALSE},
    {IDC_PROFILE_TX_POWER_LABEL, 6260, IDC_PROFILE_TX_POWER, FALSE},
    {IDC_PROFILE_RTS_LABEL, 0, IDC_PROFILE_RTS, FALSE},
    {IDC_PROFILE_FRAG_LABEL, 0, IDC_PROFILE_FRAG, FALSE},
};

// Create New is left out on purpose of these: it needs no row, so it stays usable with an empty
// list.
constexpr int kRowButtons[] = {IDC_PROFILE_EDIT, IDC_PROFILE_DELETE, IDC_PROFILE_ACTIVATE};

// Callers take an empty result as a key that the profile does not store.
CString Key(LPCSTR section, LPCSTR key) {
  char value[260] = {0};
  ReadProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, section, key, value, sizeof value);
  return CString(value);
}

// Empty text, "0" and text that does not start with a number give FALSE; "1" or "2" gives TRUE.
BOOL IsSet(const CString& value) { return !value.IsEmpty() && std::atoi(value) != 0; }

CString Loaded(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// Needed before comparing mode names, since MakeProfileRow ends the authentication text with a
// blank.
CString Trimmed(CString text) {
  text.Trim();
  return text;
}

}  // namespace

// The four command buttons and their captions.
struct CPageProfileDlg::ButtonCaption {
  // A pointer to member lets one static table serve whichever dialog object applies it with
  // this->*.
  CShadeButtonST CPageProfileDlg::*button;
  UINT captionId;
};
const CPageProfileDlg::ButtonCaption CPageProfileDlg::kButtons[4] = {
    {&CPageProfileDlg::m_btnNew, 46},
    {&CPageProfileDlg::m_btnEdit, 48},
    {&CPageProfileDlg::m_btnDelete, 47},
    {&CPageProfileDlg::m_btnActivate, 49}};

BEGIN_MESSAGE_MAP(CPageProfileDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_NOTIFY(NM_CLICK, IDC_PROFILE_LIST, &CPageProfileDlg::OnListClick)
  ON_BN_CLICKED(IDC_PROFILE_NEW, &CPageProfileDlg::OnCreateNew)
  ON_BN_CLICKED(IDC_PROFILE_EDIT, &CPageProfileDlg::OnEdit)
  ON_BN_CLICKED(IDC_PROFILE_DELETE, &CPageProfileDlg::OnDelete)
  ON_BN_CLICKED(IDC_PROFILE_ACTIVATE, &CPageProfileDlg::OnActivate)
  ON_MESSAGE(WMU_LIST_CELL_REQUEST, &CPageProfileDlg::OnListCellRequest)
  ON_MESSAGE(WMU_PROFILE_EDIT_STATE, &CPageProfileDlg::OnProfileEditState)
END_MESSAGE_MAP()

CPageProfileDlg::CPageProfileDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Attaches the controls on the first pass and carries m_strDetail to the panel on each
// UpdateData(FALSE). A change to m_strDetail stays invisible until then.
void CPageProfileDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROFILE_SEPARATOR, m_Separator);
  DDX_Control(pDX, IDC_PROFILE_LIST, m_List);
  DDX_Control(pDX, IDC_PROFILE_NEW, m_btnNew);
  DDX_Control(pDX, IDC_PROFILE_EDIT, m_btnEdit);
  DDX_Control(pDX, IDC_PROFILE_DELETE, m_btnDelete);
  DDX_Control(pDX, IDC_PROFILE_ACTIVATE, m_btnActivate);
  for (int i = 0; i < kDetailCount; ++i) DDX_Text(pDX, kDetailRows[i].valueId, m_strDetail[i]);
}

BOOL CPageProfileDlg::OnInitDialog() {
  // Must come first: the base call runs DoDataExchange, and m_List and the buttons have no window
  // before it.
  CDialog::OnInitDialog();
  ShowControlWithCaption(this, &m_Separator, kListHeading);
  ShowControlWithCaption(this, &m_List, 0);
  m_List.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  // Images are 16 pixels wide, the list grows by 24, and white becomes transparent. It is a member
  // because the control goes on using its handle after this function ends.
  m_imageList.Create(IDB_SITE_LIST, 16, 24, RGB(255, 255, 255));
  m_List.SetImageList(&m_imageList, LVSIL_SMALL);
  CRect list;
  m_List.GetWindowRect(&list);
  for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
    m_List.InsertColumn(i, kColumns[i].caption, kColumns[i].format,
                        static_cast<int>(list.Width() * kColumns[i].share));
  }
  for (const ButtonCaption& b : kButtons) {
    CShadeButtonST& button = this->*b.button;
    ShowControlWithCaption(this, &button, b.captionId);
    button.BuildShadeBitmaps(2, 8, 10, 0, 0, 0, 0);
  }
  for (const DetailRow& row : kDetailRows) {
    CWnd* label = GetDlgItem(row.labelId);
    CWnd* value = GetDlgItem(row.valueId);
    if (row.shown) {
      ShowControlWithCaption(this, label, row.captionId);
      continue;
    }
    // Only the controls go. The hidden values are still filled, and the two thresholds are copied
    // from them to the globals.
    if (label != NULL) label->ShowWindow(SW_HIDE);
    if (value != NULL) value->ShowWindow(SW_HIDE);
  }
  // The rows are built before the timer starts, so the first link check already has them to work
  // on.
  RefreshProfileList();
  m_nTimer = SetTimer(IDT_PROFILE_LINK_CHECK, kProfileLinkCheckMs, NULL);
  return TRUE;
}

void CPageProfileDlg::OnDestroy() {
  // Stopped while the window still exists, since the timer belongs to its handle.
  KillTimer(IDT_PROFILE_LINK_CHECK);
  m_nTimer = 0;
  CDialog::OnDestroy();
}

LRESULT CPageProfileDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A message picked out here ends with 1 and reaches neither CDialog nor the message map.
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPageProfileDlg::OnPaint() { PaintPageWithRule(this); }

// An empty or absent CurProfile keeps the name held so far; FillProfileList drops it later if rows
// exist and none carries it.
void CPageProfileDlg::ReadCurrentName() {
  char current[260] = {0};
  ReadProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "CurProfile", current,
                 sizeof current);
  if (current[0] != '\0') m_strCurrentName = current;
}

void CPageProfileDlg::RefreshProfileList() { FillProfileList(); }

// The order matters: the current name must be read and the rows built before the active row can be
// looked for, and the list is told last.
void CPageProfileDlg::FillProfileList() {
  m_rows.clear();
  if (m_List.GetSafeHwnd() != NULL) m_List.SetItemCount(0);
  ReadCurrentName();
  BuildProfileRows();
  BOOL currentFound = FALSE;
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) currentFound = currentFound || IsRowActive(i);
  if (m_rows.empty()) {
    EnableRowButtons(FALSE);
  } else {
    // If the name is PROF3 but only PROF1 and PROF2 are stored, it is emptied and no row counts as
    // active.
    if (!currentFound) m_strCurrentName.Empty();
    EnableRowButtons(TRUE);
  }
  RefreshListView();
}

// One row per section of the profile file; each goes in before the first row that was
// activated longer ago, so the newest is on top and equal times keep the file's order.
void CPageProfileDlg::BuildProfileRows() {
  CStringArray names;
  GetProfileIniNames(g_strNetCfgInstanceId, names);
  std::vector<std::time_t> times;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    const CString& name = names[i];
    // The lambda holds name by reference, which is enough because MakeProfileRow uses it only
    // during the call.
    const ProfileListRow row = MakeProfileRow(name, [&name](LPCSTR key) { return Key(name, key); });
    InsertRowByActiveTime(times, ParseActiveTime(Key(name, "ActiveTime")), row);
  }
}

// Keeps times and m_rows parallel, so m_rows must be empty when the building starts. With times
// 300, 200, 200, a new 250 goes to index 1, while a new 200 passes all its equals and goes to
// index 3.
void CPageProfileDlg::InsertRowByActiveTime(std::vector<std::time_t>& times, std::time_t when,
                                            const ProfileListRow& row) {
  std::size_t at = 0;
  while (at < times.size() && times[at] >= when) ++at;
  times.insert(times.begin() + static_cast<std::ptrdiff_t>(at), when);
  m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), row);
}

void CPageProfileDlg::RefreshListView() {
  if (m_List.GetSafeHwnd() == NULL) return;
  // Drawing is held back while the count changes, then the visible rows are redrawn at once.
  m_List.SendMessage(WM_SETREDRAW, FALSE);
  m_List.SetItemCount(static_cast<int>(m_rows.size()));
  m_List.SendMessage(WM_SETREDRAW, TRUE);
  const int top = m_List.GetTopIndex();
  // The explicit redraw is needed when only a row's content changed, such as its link mark, and
  // the count did not. The range includes its end, so a row partly visible at the bottom is
  // covered too.
  m_List.RedrawItems(top, top + m_List.GetCountPerPage());
}

LRESULT CPageProfileDlg::OnListCellRequest(WPARAM, LPARAM lParam) {
  auto* cell = reinterpret_cast<QuickListCell*>(lParam);
  // The index is checked against m_rows because the list keeps its own count; an unknown row
  // leaves the cell untouched.
  if (cell == NULL || cell->nItem < 0 || cell->nItem >= static_cast<int>(m_rows.size())) return 0;
  const ProfileListRow& row = m_rows[static_cast<std::size_t>(cell->nItem)];
  switch (cell->nSubItem) {
    case 0:
      // Rows start at -1 and only CheckLink sets 1, so after a rebuild the mark waits for the next
      // timer check.
      if (row.nLinkState > 0) cell->nImage = kConnectedImage;
      break;
    case 1:
      cell->strText = row.strName;
      break;
    case 2:
      cell->strText = row.strSsid;
      break;
    case 3:
      if (row.bSecured) cell->nImage = kSecuredImage;
      break;
    case 4:
      cell->nImage = row.nNetworkIcon;
      break;
    default:
      break;
  }
  return 0;
}

void CPageProfileDlg::OnListClick(NMHDR*, LRESULT* pResult) {
  if (pResult != NULL) *pResult = 0;
  ShowProfileDetails();
  UpdateData(FALSE);
}

// Fills the members only; the caller pushes them to the controls.
void CPageProfileDlg::ShowProfileDetails() {
  int row = m_List.GetSelectedItem();
  // A list with a single profile needs no selection.
  if (row < 0 && m_rows.size() == 1) row = 0;
  if (row < 0 || row >= static_cast<int>(m_rows.size())) {
    EnableRowButtons(FALSE);
    ClearDetails();
    return;
  }
  EnableRowButtons(TRUE);
  ReadCurrentName();
  const CString name = m_rows[static_cast<std::size_t>(row)].strName;
  FillDetailTexts(name, [&name](LPCSTR key) { return Key(name, key); });
  g_strDetailRts = m_strDetail[kDetailRts];
  g_strDetailFrag = m_strDetail[kDetailFrag];
}

// Works for any store, since values come only through read. The row's link state keeps its
// default.
ProfileListRow CPageProfileDlg::MakeProfileRow(const CString& name, const KeyReader& read) {
  ProfileListRow row;
  row.strName = name;
  row.strSsid = read("SSID");
  const CString authMode = read("AuthMode");
  CString auth;
  if (!authMode.IsEmpty()) {
    const int mode = std::atoi(authMode);
    // Applies to modes 0 and 1 only. The suffix makes the text differ from the plain open one, so
    // an AuthMode 0 profile with Use8021X 1 counts as secured even without a cipher.
    const BOOL use8021x = (mode == 0 || mode == 1) && g_b8021xEnabled && IsSet(read("Use8021X"));
    const BOOL leap = mode == 0 && IsSet(read("LeapEnabled"));
    auth = AuthModeName(mode, leap) + (use8021x ? " - Use 802.1X" : " ");
  }
  const CString cipherMode = read("CipherMode");
  const CString cipher = cipherMode.IsEmpty() ? CString() : CipherModeName(std::atoi(cipherMode));
  const CString networkType = NetworkTypeName(read("NetworkType"));
  // A profile with missing keys counts as secured: nothing says it is open.
  row.bSecured = Trimmed(auth) != Loaded(kOpenText) || Trimmed(cipher) != Loaded(kNoneText);
  // Anything but the ad hoc text gives 1, a missing network type included.
  row.nNetworkIcon = Trimmed(networkType) == Loaded(kAdhocText) ? 0 : 1;
  return row;
}

// Writes each of the panel's values, so nothing of the profile shown before remains. A missing key
// gives blank text for authentication, encryption, 802.1X, power save and the thresholds.
void CPageProfileDlg::FillDetailTexts(const CString& name, const KeyReader& read) {
  const CString networkType = read("NetworkType");
  const CString authMode = read("AuthMode");
  const BOOL leap = IsSet(read("LeapEnabled"));
  const CString use8021x = read("Use8021X");
  const CString psMode = read("PSMode");
  const CString cipherMode = read("CipherMode");
  const CString rts = read("RtsThresh");
  const CString frag = read("FragThresh");

  m_strDetail[kDetailName] = name;
  m_strDetail[kDetailSsid] = read("SSID");
  m_strDetail[kDetailNetworkType] = NetworkTypeName(networkType);
  m_strDetail[kDetailAuth] = authMode.IsEmpty() ? CString() : AuthModeName(std::atoi(authMode), leap) + " ";
  // With LEAP on, the encryption text comes from LeapEncryType and CipherMode is not used.
  if (leap) {
    m_strDetail[kDetailEncryption] = LeapCipherName(read("LeapEncryType"));
  } else {
    m_strDetail[kDetailEncryption] = cipherMode.IsEmpty() ? CString() : CipherModeName(std::atoi(cipherMode));
  }
  m_strDetail[kDetail8021x] = use8021x.IsEmpty() ? CString() : CString(IsSet(use8021x) ? "YES" : "NO");
  m_strDetail[kDetailChannel] = ChannelText(read("Channel"), networkType);
  m_strDetail[kDetailPowerSave] = psMode.IsEmpty() ? CString() : CString(IsSet(psMode) ? "PSM" : "CAM");
  m_strDetail[kDetailTxPower] = TxPowerName(read("TXPower"));
  // Emptied first because Format runs only for a stored threshold; otherwise the former profile's
  // number would stay.
  m_strDetail[kDetailRts].Empty();
  m_strDetail[kDetailFrag].Empty();
  if (!rts.IsEmpty()) m_strDetail[kDetailRts].Format("%d", std::atoi(rts));
  if (!frag.IsEmpty()) m_strDetail[kDetailFrag].Format("%d", std::atoi(frag));
}

// Touches the members alone; the controls follow at the next UpdateData(FALSE).
void CPageProfileDlg::ClearDetails() {
  for (CString& text : m_strDetail) text.Empty();
}

void CPageProfileDlg::EnableRowButtons(BOOL enable) {
  for (int id : kRowButtons) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(enable);
  }
}

LRESULT CPageProfileDlg::OnProfileEditState(WPARAM wParam, LPARAM) {
  // Only a wParam of 1 enables the buttons; other values disable them.
  EnableRowButtons(wParam == 1);
  return 0;
}

// A row outside the list is simply not active, so callers may pass -1.
BOOL CPageProfileDlg::IsRowActive(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return FALSE;
  return m_rows[static_cast<std::size_t>(row)].strName.CompareNoCase(m_strCurrentName) == 0;
}

BOOL CPageProfileDlg::IsSsidOfCurrentProfile(const CString& ssid) const {
  for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
    if (IsRowActive(i)) return m_rows[static_cast<std::size_t>(i)].strSsid.CompareNoCase(ssid) == 0;
  }
  return FALSE;
}

// With the prefix PROF, the rows PROF1, prof7, PROFX and Home give 1, 7, 0 and a skip, so the new
// name is PROF8. Gaps are not filled, and an empty list gives PROF1.
void CPageProfileDlg::MakeNewProfileName(CString& name) const {
  const CString prefix = Loaded(2189);
  int largest = 0;
  for (const ProfileListRow& row : m_rows) {
    CString upper = row.strName;
    upper.MakeUpper();
    // A name shorter than the prefix fails here too, so the pointer below stays inside the text.
    if (upper.Left(prefix.GetLength()) != prefix) continue;
    const int number = std::atoi(static_cast<LPCSTR>(upper) + prefix.GetLength());
    if (number > largest) largest = number;
  }
  name.Format("%s%d", static_cast<LPCSTR>(prefix), largest + 1);
  name.Trim();
}
