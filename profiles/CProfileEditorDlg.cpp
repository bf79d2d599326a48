/*
 * Runs the profile editor pane: it builds three tab pages on a shared host window, then moves one
 * profile between those pages, the security record and storage. A load resets the pages, reads
 * each value through a reader callback and pushes the members into the controls. OnOK goes the
 * other way: it pulls the controls into members, checks them, gathers the security into
 * m_ProfileSecurity and writes the profile section in one batch. Both OnOK and OnCancel leave the
 * window alive and close the drawer, and g_nEditorResult is set last, so a waiter sees it after
 * the drawer has been dealt with.
 */
#include "profiles/CProfileEditorDlg.h"

#include <vector>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "mainwnd/PagePattern.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/EditorTabs.h"
#include "profiles/ProfileEditorValues.h"
#include "profiles/store/ProfileIniBatch.h"
#include "profiles/store/ProfileIniStore.h"

int g_nEditorResult = 0;

namespace {

constexpr COLORREF kTabSelectedColor = 0x00FF00;
constexpr UINT kGeneralConfigCaption = 186;
constexpr UINT kSecurityCaption = 6288;
constexpr UINT kEnterProfileName = 419;
constexpr UINT kEnterSsid = 191;
constexpr int kEditorResultSaved = 1;
constexpr int kEditorResultCancelled = 2;
// Plain values are read into a buffer of this size; certificate data and secrets whole.
constexpr DWORD kPlainValueSize = 128;
// Stands between the driver's key path and the profile name, so each profile is a subkey of its
// own.
constexpr char kRegistryProfiles[] = "\\Profile\\Station\\";

// NULL while the global dialog or its main window is missing; callers test the result before they
// use it.
CSkylet2007Dlg* MainWindow() { return g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL; }

void ClickProfileBarButton() {
  CSkylet2007Dlg* main = MainWindow();
  if (main != NULL && main->GetProfileBarButton() != NULL) main->GetProfileBarButton()->SendMessage(BM_CLICK);
}

// The pane call is a toggle, so the open flag is tested first: without it a closed drawer would be
// opened.
void CloseDrawer() {
  CSkylet2007Dlg* main = MainWindow();
  if (g_bLowerPaneOpen && main != NULL) main->ToggleLowerPane();
}

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CProfileEditorDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_PANE_OK, &CProfileEditorDlg::OnOkButton)
  ON_BN_CLICKED(IDC_PANE_CANCEL, &CProfileEditorDlg::OnCancelButton)
END_MESSAGE_MAP()

CProfileEditorDlg::CProfileEditorDlg(CWnd* pParent) : CDialog(IDD, pParent) { ResetProfile(); }

// The pointers start as NULL and are filled as the tabs succeed, so this also fits a half-built
// editor. Buttons and pages are child windows of the host and go before it.
CProfileEditorDlg::~CProfileEditorDlg() {
  delete m_pBtnGeneral;
  delete m_pBtnSecurity;
  delete m_pBtn8021X;
  delete m_pSystemConfigTab;
  delete m_pSecurityTab;
  delete m_p8021XTab;
  delete m_pTabHost;
}

void CProfileEditorDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PANE_OK, m_btnOk);
  DDX_Control(pDX, IDC_PANE_CANCEL, m_btnCancel);
}

LRESULT CProfileEditorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CProfileEditorDlg::OnPaint() { PaintPageWithRule(this); }

// The order is fixed: the tabs are created as children of the host, and PlacePages comes after
// CreateTabs has registered the pages. If a step fails, the tab pointers not reached stay NULL,
// and OnOK then does nothing.
BOOL CProfileEditorDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pTabHost = CreateEditorHost(this);
  if (m_pTabHost == NULL) return FALSE;
  if (!CreateTabs()) return FALSE;
  m_pTabHost->PlacePages(PlaceInHost(this, IDC_TAB_AREA, m_pTabHost), 0, 0, 0);
  SetUpPaneButtons(this, m_btnOk, m_btnCancel);
  return TRUE;
}

BOOL CProfileEditorDlg::CreateTabs() {
  CreateEditorTabFont(m_TabFont);
  auto* general = new CPageSystemConfigDlg(m_pTabHost);
  if (!AddEditorTab(m_pTabHost, this, IDC_EDITOR_TAB_GENERAL, LoadText(kGeneralConfigCaption), 1163, m_TabFont,
                    kTabSelectedColor, &m_pBtnGeneral, general, CPageSystemConfigDlg::IDD)) {
    return FALSE;
  }
  // The member is set only after success. On failure AddEditorTab has already deleted the page,
  // and a pointer kept here would be deleted again by the destructor.
  m_pSystemConfigTab = general;
  auto* security = new CPageAuthEncryDlg(m_pTabHost);
  // Set before AddEditorTab, which creates the page's window, so the page knows its editor from
  // its first message on.
  security->InProfileEditor = 1;
  if (!AddEditorTab(m_pTabHost, this, IDC_EDITOR_TAB_SECURITY, LoadText(kSecurityCaption), 1129, m_TabFont,
                    kTabSelectedColor, &m_pBtnSecurity, security, CPageAuthEncryDlg::IDD)) {
    return FALSE;
  }
  m_pSecurityTab = security;
  auto* eap = new CPage8021XDlg(m_pTabHost);
  if (!AddEditorTab(m_pTabHost, this, IDC_EDITOR_TAB_8021X, "8021X", 1130, m_TabFont, kTabSelectedColor,
                    &m_pBtn8021X, eap, CPage8021XDlg::IDD)) {
    return FALSE;
  }
  m_p8021XTab = eap;
  m_pBtn8021X->EnableWindow(FALSE);
  return TRUE;
}

void CProfileEditorDlg::ResetProfile() { ResetProfileSecurity(m_ProfileSecurity); }

// Every opening starts on General Config with a reset record; the tabs keep what the opener
// put into them.
void CProfileEditorDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  ResetProfile();
  if (m_pBtnGeneral != NULL) m_pBtnGeneral->SendMessage(BM_CLICK);
}

void CProfileEditorDlg::RefuseOnGeneralTab(LPCSTR text, BOOL systemBox) {
  // The handle is copied before the box opens, because the window may be destroyed while the box
  // is up.
  const HWND self = m_hWnd;
  if (systemBox) {
    CString title;
    if (CWnd* top = GetTopLevelParent()) top->GetWindowText(title);
    ::MessageBoxA(m_hWnd, text, title, MB_OK);
  } else {
    ShowMessageBox(text);
  }
  // The box ran a loop of its own: the editor may be gone.
  if (::IsWindow(self) && m_pBtnGeneral != NULL) m_pBtnGeneral->SendMessage(BM_CLICK);
}

// Does not call CDialog::OnOK, so the pane is not ended and can be shown again. Checks run in the
// order name, RTS, fragment, SSID, then the security tabs; the first failure stops the save and
// leaves g_nEditorResult as it was.
void CProfileEditorDlg::OnOK() {
  if (m_pSystemConfigTab == NULL || m_pSecurityTab == NULL || m_p8021XTab == NULL) return;
  CPageSystemConfigDlg& g = *m_pSystemConfigTab;
  CPageAuthEncryDlg& s = *m_pSecurityTab;
  g.UpdateData(TRUE);
  // The Security tab is brought up before its controls are read and checked. A refused General
  // Config value clicks back to the first tab.
  m_pBtnSecurity->SendMessage(BM_CLICK);
  s.UpdateData(TRUE);
  // The temporary string from LoadText lives until the call returns, so the pointer stays valid
  // while the message is shown.
  if (g.ProfileName.IsEmpty()) return RefuseOnGeneralTab(LoadText(kEnterProfileName), FALSE);
  // Checked even when UseRts is off, because the threshold is saved in either case.
  if (g.RtsThreshold < 0 || g.RtsThreshold > kRtsThresholdMax) {
    return RefuseOnGeneralTab("The RTS Range is 0 to 2347", TRUE);
  }
  if (g.FragThreshold < kFragThresholdMin || g.FragThreshold > kFragThresholdMax) {
    return RefuseOnGeneralTab("The Fragment Threshold Range is 256 to 2346", TRUE);
  }
  if (g.Ssid.IsEmpty()) return RefuseOnGeneralTab(LoadText(kEnterSsid), FALSE);
  // The credential pages are committed first, since both the checks and FillProfileSecurity work
  // on what they hold.
  m_p8021XTab->CommitCredentialPages();
  if (!ValidateSecurityTabs(s, *m_p8021XTab)) return;
  // Must come before SaveProfile, which takes the 802.1X, LEAP and certificate values from this
  // record and not from the tabs.
  FillProfileSecurity(m_ProfileSecurity, s, *m_p8021XTab);
  const BOOL saved = SaveProfile();
  ClickProfileBarButton();
  CSkylet2007Dlg* main = MainWindow();
  if (main != NULL && main->GetProfilePage() != NULL) main->GetProfilePage()->RefreshProfileList();
  CloseDrawer();
  // Whoever waits for the editor goes on with a connect only when the profile was written.
  g_nEditorResult = saved ? kEditorResultSaved : kEditorResultCancelled;
}

void CProfileEditorDlg::OnCancel() {
  if (g_bLowerPaneOpen) {
    ClickProfileBarButton();
    CloseDrawer();
  }
  g_nEditorResult = kEditorResultCancelled;
}

// Needs the General Config and Security tabs and a filled m_ProfileSecurity. The blanks must stand
// before the values in the batch, as a key can occur in both and the later entry has to win. Gives
// 1 when the batch was written, otherwise 0.
int CProfileEditorDlg::SaveProfileToIni() {
  const CString section = m_pSystemConfigTab->ProfileName;
  // The blanking and the values in one write: the section holds the old profile or the new one.
  std::vector<ProfileIniWrite> writes;
  for (const char* key : ProfileKeyTable) writes.push_back({std::string(section), key, ""});
  for (const ProfileEditorValue& v : BuildProfileEditorValues(*m_pSystemConfigTab, *m_pSecurityTab, m_ProfileSecurity)) {
    // Only values flagged as secret are protected; the loader asks for the same keys as secret and
    // has them unprotected.
    const CString stored = v.secret ? ProtectProfileValue(v.value) : v.value;
    writes.push_back({std::string(section), v.key, std::string(stored)});
  }
  return WriteProfileIniBatch(g_strNetCfgInstanceId, kProfileFileProfiles, writes) ? 1 : 0;
}

// The caller puts the wanted name into ProfileName first. The name is taken out before SetDefaults
// and put back after it, since it selects the section to read.
int CProfileEditorDlg::LoadProfileFromIni() {
  CPageSystemConfigDlg& g = *m_pSystemConfigTab;
  CPageAuthEncryDlg& s = *m_pSecurityTab;
  // Nothing of the profile edited before may stay behind where this one has no value.
  const CString name = g.ProfileName;
  g.SetDefaults();
  // A profile that stores no network type is an infrastructure profile, as the Profile page
  // lists it; only a stored 0 makes it ad hoc.
  g.NetworkType = 1;
  g.ProfileName = name;
  s.ResetMembers();
  ResetProfile();
  const ProfileValueReader read = [&name](const char* key, bool secret, bool whole) {
    CString value;
    if (whole) {
      value = ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileProfiles, name, key);
    } else {
      // Zeroed, so a read that stores nothing yields an empty string, which the loader takes as
      // "no value" and leaves the default.
      char buffer[kPlainValueSize] = {0};
      ReadProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, name, key, buffer, sizeof buffer);
      value = buffer;
    }
    return secret ? UnprotectProfileValue(value) : value;
  };
  LoadProfileEditorValues(read, g, s, m_ProfileSecurity);
  g.UpdateData(FALSE);
  s.UpdateData(FALSE);
  return 1;
}

// Writes the same values as the INI save, one REG_SZ each, except UseSmartCard. When the key
// cannot be created, nothing is written and the caller is not told.
void CProfileEditorDlg::SaveProfileToRegistry() {
  const CString path = g_strDriverKeyPath + kRegistryProfiles + m_pSystemConfigTab->ProfileName;
  HKEY key = NULL;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path, 0, NULL, 0, KEY_ALL_ACCESS, NULL, &key, NULL) != ERROR_SUCCESS) return;
  for (const ProfileEditorValue& v : BuildProfileEditorValues(*m_pSystemConfigTab, *m_pSecurityTab, m_ProfileSecurity)) {
    if (strcmp(v.key, "UseSmartCard") == 0) continue;
    const CString stored = v.secret ? ProtectProfileValue(v.value) : v.value;
    // The size counts the terminating zero, as REG_SZ expects: the text "11" is stored as 3 bytes.
    RegSetValueExA(key, v.key, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(stored)),
                   static_cast<DWORD>(stored.GetLength() + 1));
  }
  RegCloseKey(key);
}

// Unlike the INI load this does not reset the tabs first, so a value that is missing here leaves
// its member as it was.
void CProfileEditorDlg::LoadProfileFromRegistry() {
  const CString path = g_strDriverKeyPath + kRegistryProfiles + m_pSystemConfigTab->ProfileName;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  // The third argument is ignored: the size is queried first, so each value is read whole. A
  // missing value, another type or a failed read gives an empty string.
  const ProfileValueReader read = [key](const char* name, bool secret, bool) {
    DWORD type = 0;
    DWORD size = 0;
    if (strcmp(name, "UseSmartCard") == 0 ||
        RegQueryValueExA(key, name, NULL, &type, NULL, &size) != ERROR_SUCCESS || type != REG_SZ || size == 0) {
      return CString();
    }
    // One byte more than stored and all zero: registry text may lack its terminator, and 5 such
    // bytes still end at the sixth.
    std::vector<char> buffer(size + 1, '\0');
    if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS) {
      return CString();
    }
    const CString value(buffer.data());
    return secret ? UnprotectProfileValue(value) : value;
  };
  LoadProfileEditorValues(read, *m_pSystemConfigTab, *m_pSecurityTab, m_ProfileSecurity);
  // The reader uses this handle, so it may be closed only after the load has finished.
  RegCloseKey(key);
  m_pSystemConfigTab->UpdateData(FALSE);
  m_pSecurityTab->UpdateData(FALSE);
}
