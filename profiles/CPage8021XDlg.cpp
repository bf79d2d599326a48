/*
 * Edits the 802.1X settings: an outer EAP method, its inner method and four credential pages
 * inside a nested tab host. OnInitDialog creates the host, then the pages, then applies the
 * current method. Menu commands and loaded profiles both end in SelectMethod, which sets captions,
 * certificate controls and visible tabs. To read the settings back, CommitCredentialPages must run
 * before ValidateSettings, which looks at members only.
 */
#include "profiles/CPage8021XDlg.h"

#include <array>

#include "controller/DialogHelpers.h"
#include "mainwnd/CTabDialog.h"
#include "mainwnd/PagePattern.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "profiles/EditorTabs.h"

namespace {

constexpr COLORREF kTabSelectedColor = 255;
// These numbers index kMethodCommands and kMethodCaptions, and LoadFromProfile takes the stored
// method on the same scale. UpdateTabsForMethod also compares them by order, so they cannot be
// rearranged freely.
constexpr int kMethodPeap = 0, kMethodTls = 1, kMethodTtls = 2, kMethodFast = 3, kMethodMd5 = 4;
// Inner choice 0 is EAP-MSCHAP v2 and is written as a plain 0 below.
constexpr int kTunnelTls = 1, kTunnelGtc = 2;

constexpr std::array<UINT, 5> kMethodCommands = {IDM_EAP_PEAP, IDM_EAP_TLS, IDM_EAP_TTLS, IDM_EAP_FAST,
                                                 IDM_EAP_MD5};
constexpr std::array<const char*, 5> kMethodCaptions = {"PEAP", "TLS/SmartCard", "TTLS", "EAP-FAST",
                                                        "MD5-Challenge"};
constexpr std::array<UINT, 3> kTunnelCommands = {IDM_TUNNEL_MSCHAPV2, IDM_TUNNEL_TLS, IDM_TUNNEL_GTC};
constexpr std::array<const char*, 3> kTunnelCaptions = {"EAP-MSCHAP v2", "EAP-TLS/SmartCard",
                                                        "Generic Token Card"};
constexpr std::array<UINT, 5> kTtlsCommands = {IDM_TTLS_CHAP, IDM_TTLS_MSCHAP, IDM_TTLS_MSCHAPV2,
                                               IDM_TTLS_PAP, IDM_TTLS_EAP_MD5};
constexpr std::array<const char*, 5> kTtlsCaptions = {"CHAP", "MS-CHAP", "MS-CHAP-V2", "PAP", "EAP-MD5"};

// A tab has either a fixed caption or, when caption is null, a string resource in captionId.
struct CredentialTab {
  const char* caption;
  UINT captionId;
  UINT buttonId;
  int place;
};
// The EAP-FAST and client certificate tabs share one place. That works because UpdateTabsForMethod
// does not show both for the same method.
constexpr CredentialTab kCredentialTabs[4] = {
    {nullptr, 6287, IDC_EAP_TAB_NAME, IDC_EAP_PLACE_NAME},
    {"EAP Fast", 0, IDC_EAP_TAB_FAST, IDC_EAP_PLACE_2},
    {nullptr, 279, IDC_EAP_TAB_CLIENT, IDC_EAP_PLACE_2},
    {nullptr, 278, IDC_EAP_TAB_SERVER, IDC_EAP_PLACE_3},
};

constexpr UINT kIdentityRequired = 281;
constexpr UINT kTunnelIdAndPasswordRequired = 282;
constexpr UINT kTunnelIdRequired = 283;
constexpr UINT kMd5PasswordRequired = 284;
constexpr UINT kClientCertRequired = 285;

// A domain rule needs a dot that is neither the first nor the last character.
bool IsDomainName(const CString& name) {
  // Only the first dot is looked at. "a.b" passes (1 is between 0 and 2), ".com" fails with the
  // dot at 0, and "host." fails because 4 is not below 4.
  const int dot = name.Find('.');
  return dot > 0 && dot < name.GetLength() - 1;
}

// Returns FALSE so that a check can show its message and fail in one statement.
BOOL Refuse(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  ShowMessageBox(text);
  return FALSE;
}

// The tab's inner choice for a stored EAP type; -1 for a type without one.
int TunnelOfType(UINT type) {
  return type == kEapTypeMschapV2 ? 0 : type == kEapTypeTls ? 1 : type == kEapTypeGtc ? 2 : -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage8021XDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CPage8021XDlg::CPage8021XDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Pages go before the host that is their parent window. Pointers that were never set are NULL,
// which delete ignores, so a half-finished OnInitDialog is handled too.
CPage8021XDlg::~CPage8021XDlg() {
  for (CShadeButtonST*& button : m_pTabButtons) {
    delete button;
    button = NULL;
  }
  delete m_pNamePage;
  delete m_pFastPage;
  delete m_pClientPage;
  delete m_pServerPage;
  delete m_pTabHost;
}

void CPage8021XDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, IDC_EAP_SESSION, m_bSessionResumption);
}

LRESULT CPage8021XDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

void CPage8021XDlg::OnPaint() { PaintPageWithRule(this); }

BOOL CPage8021XDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pTabHost = new CTabDialog(this);
  if (!m_pTabHost->Create(CTabDialog::IDD, this)) {
    delete m_pTabHost;
    // Cleared so that the destructor does not delete the host a second time.
    m_pTabHost = NULL;
    return FALSE;
  }
  const RECT area = GetCtrlClientRect(this, IDC_EAP_HOST_AREA);
  m_pTabHost->SetWindowPos(NULL, area.left, area.top, area.right - area.left, area.bottom - area.top,
                           SWP_NOZORDER | SWP_SHOWWINDOW);
  if (!CreateCredentialPages()) return FALSE;
  m_pTabHost->PlacePages(PlaceInHost(this, IDC_TAB_AREA, m_pTabHost), 0, 0, 0);
  // Comes last, because it works on the pages and tab buttons created above.
  ApplyMethodSelection();
  return TRUE;
}

BOOL CPage8021XDlg::CreateCredentialPages() {
  // The font is made before the loop that hands it to the tab buttons, and it is a member so that
  // it outlives this call.
  CreateEditorTabFont(m_TabFont);
  CDialog* pages[4] = {new CPageNamePasswordDlg(m_pTabHost), new CPageEAPFastDlg(m_pTabHost),
                       new CPageClientCertificationDlg(m_pTabHost), new CPageServerCertificationDlg(m_pTabHost)};
  const UINT templates[4] = {IDD_PAGE_NAME_PASSWORD, IDD_PAGE_EAP_FAST, IDD_PAGE_CLIENT_CERT,
                             IDD_PAGE_SERVER_CERT};
  for (int i = 0; i < 4; ++i) {
    const CredentialTab& tab = kCredentialTabs[i];
    CString caption;
    if (tab.caption != nullptr) caption = tab.caption;
    else caption.LoadString(tab.captionId);
    if (!AddEditorTab(m_pTabHost, this, tab.place, caption, tab.buttonId, m_TabFont, kTabSelectedColor,
                      &m_pTabButtons[i], pages[i], templates[i])) {
      // Frees the pages not yet handed to AddEditorTab. If tab 1 fails, pages 2 and 3 are deleted
      // here, while page 0 is already in m_pNamePage and is left to the destructor.
      for (int rest = i + 1; rest < 4; ++rest) delete pages[rest];
      return FALSE;
    }
    if (i == 0) m_pNamePage = static_cast<CPageNamePasswordDlg*>(pages[i]);
    if (i == 1) m_pFastPage = static_cast<CPageEAPFastDlg*>(pages[i]);
    if (i == 2) m_pClientPage = static_cast<CPageClientCertificationDlg*>(pages[i]);
    if (i == 3) m_pServerPage = static_cast<CPageServerCertificationDlg*>(pages[i]);
  }
  return TRUE;
}

// The position of a command in its array is the choice number passed on, so each command array
// must keep the order of its caption array. A handled command returns TRUE and does not reach
// CDialog.
BOOL CPage8021XDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  for (std::size_t i = 0; i < kMethodCommands.size(); ++i) {
    if (id == kMethodCommands[i]) return SelectMethod(static_cast<int>(i)), TRUE;
  }
  for (std::size_t i = 0; i < kTunnelCommands.size(); ++i) {
    if (id == kTunnelCommands[i]) return SelectTunnel(static_cast<int>(i)), TRUE;
  }
  for (std::size_t i = 0; i < kTtlsCommands.size(); ++i) {
    if (id == kTtlsCommands[i]) return SelectTtls(static_cast<int>(i)), TRUE;
  }
  // Read at once, so m_bSessionResumption follows the check box without waiting for a commit.
  if (id == IDC_EAP_SESSION && HIWORD(wParam) == BN_CLICKED) return UpdateData(TRUE), TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

// Sets the outer method and everything that depends on it. TLS loads the user's certificates and
// enables their controls, and MD5-Challenge disables them. For PEAP and EAP-FAST the inner choice
// decides, through SelectTunnel.
void CPage8021XDlg::SelectMethod(int method) {
  m_nMethod = method;
  SetDlgItemText(IDC_EAP_METHOD, kMethodCaptions[static_cast<std::size_t>(method)]);
  const bool tunnelled = method == kMethodPeap || method == kMethodTtls || method == kMethodFast;
  if (CWnd* tunnel = GetDlgItem(IDC_EAP_TUNNEL)) tunnel->EnableWindow(tunnelled);
  // Methods without an inner method show an empty field; for the others SelectTunnel or SelectTtls
  // writes the caption.
  if (!tunnelled) SetDlgItemText(IDC_EAP_TUNNEL, "");
  if (m_pClientPage != NULL) {
    if (method == kMethodTls) {
      m_pClientPage->m_CertList.LoadUserCertificates(m_pClientPage->m_Combo);
      m_pClientPage->EnableCertControls(TRUE);
    } else if (method == kMethodMd5) {
      m_pClientPage->EnableCertControls(FALSE);
    }
  }
  // The remembered inner choice is applied again, so going from PEAP to TLS and back brings the
  // same inner method back.
  if (method == kMethodPeap || method == kMethodFast) SelectTunnel(m_nTunnelMethod);
  if (method == kMethodTtls) SelectTtls(m_nTtlsMethod);
  UpdateTabsForMethod(method);
}

// The credential tabs a method uses; the name and password page is shown again.
void CPage8021XDlg::UpdateTabsForMethod(int method) {
  if (m_pTabButtons[0] == NULL) return;
  const bool fast = method == kMethodFast;
  // Covers PEAP, TLS and TTLS (0 to 2). EAP-FAST therefore shows name and EAP-FAST tabs, while
  // MD5-Challenge shows name and server tabs.
  const bool client = method <= kMethodTtls;
  const bool server = method != kMethodFast;
  const bool shown[4] = {true, fast, client, server};
  for (int i = 1; i < 4; ++i) m_pTabButtons[i]->ShowWindow(shown[i] ? SW_SHOW : SW_HIDE);
  // The page in view may belong to a tab that was just hidden, so the first tab, which no method
  // hides, is clicked.
  m_pTabButtons[0]->SendMessage(BM_CLICK);
}

void CPage8021XDlg::SelectTunnel(int tunnel) {
  m_nTunnelMethod = tunnel;
  // Under TTLS the same field shows the TTLS choice, so the tunnel is remembered but not
  // displayed.
  if (m_nMethod != kMethodTtls) SetDlgItemText(IDC_EAP_TUNNEL, kTunnelCaptions[static_cast<std::size_t>(tunnel)]);
  if (m_pClientPage != NULL && tunnel == kTunnelTls) {
    m_pClientPage->m_CertList.LoadUserCertificates(m_pClientPage->m_Combo);
    m_pClientPage->EnableCertControls(TRUE);
  } else if (m_pClientPage != NULL && tunnel == 0) {
    m_pClientPage->EnableCertControls(FALSE);
  }
}

void CPage8021XDlg::SelectTtls(int ttls) {
  m_nTtlsMethod = ttls;
  SetDlgItemText(IDC_EAP_TUNNEL, kTtlsCaptions[static_cast<std::size_t>(ttls)]);
}

void CPage8021XDlg::ApplyMethodSelection() { SelectMethod(m_nMethod); }

// The name page has its own exchange method, which also handles masking; the other pages use plain
// UpdateData. Pages that were not created are skipped.
void CPage8021XDlg::CommitCredentialPages() {
  if (m_pNamePage != NULL) m_pNamePage->UpdateDataAndMask(TRUE);
  for (CDialog* page : {static_cast<CDialog*>(m_pFastPage), static_cast<CDialog*>(m_pClientPage),
                        static_cast<CDialog*>(m_pServerPage)}) {
    if (page != NULL) page->UpdateData(TRUE);
  }
  UpdateData(TRUE);
}

// MD5-Challenge may be chosen only where the Security tab keeps WEP keys beside 802.1X.
void CPage8021XDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // The parent is the page host and its parent is the editor. Only one of the two casts can match;
  // with neither, security stays NULL and MD5-Challenge is not allowed.
  CWnd* host = GetParent();
  CWnd* editor = host != NULL ? host->GetParent() : NULL;
  const CPageAuthEncryDlg* security = NULL;
  if (auto* profile = dynamic_cast<CProfileEditorDlg*>(editor)) security = profile->m_pSecurityTab;
  if (auto* connect = dynamic_cast<CSecurityEditorDlg*>(editor)) security = connect->m_pSecurityTab;
  // Index 0 or 1 means Open or Shared for authentication, and None or WEP for encryption. Open
  // with WEP and the 802.1X box checked allows MD5-Challenge; WPA2 with AES (5 and 3) does not.
  m_bAllowMd5 = security != NULL && security->Use8021X == 1 &&
                (security->AuthIndex <= 1 || security->CipherIndex <= 1);
}

// Stops at the first failed check, shows its message and returns FALSE. All four pages must exist,
// and their controls must already have been read into the members.
BOOL CPage8021XDlg::ValidateSettings() {
  const CPageNamePasswordDlg& name = *m_pNamePage;
  if (name.Identity.IsEmpty()) return Refuse(kIdentityRequired);
  const int provisioning = m_pFastPage->m_nProvisioningTunnel;
  const bool peap = m_nMethod == kMethodPeap, fast = m_nMethod == kMethodFast;
  // True when a client certificate is used inside the tunnel. For EAP-FAST either choice is
  // enough: tunnel 0 with provisioning tunnel 1 counts as TLS and needs a tunnel identity but no
  // password.
  const bool tlsInside = (peap && m_nTunnelMethod == kTunnelTls) ||
                         (fast && (m_nTunnelMethod == kTunnelTls || provisioning == kTunnelTls));
  if ((peap && m_nTunnelMethod == 0) || m_nMethod == kMethodTtls || (fast && !tlsInside)) {
    if (name.TunnelId.IsEmpty() || name.TunnelPassword.IsEmpty()) return Refuse(kTunnelIdAndPasswordRequired);
  } else if (tlsInside) {
    if (name.TunnelId.IsEmpty()) return Refuse(kIdentityRequired);
  } else if (peap && m_nTunnelMethod == kTunnelGtc) {
    if (name.TunnelId.IsEmpty()) return Refuse(kTunnelIdRequired);
    // With Generic Token Card the password is required only in password mode 1; in other modes the
    // tunnel identity is enough.
    if (name.PasswordMode == 1 && name.TunnelPassword.IsEmpty()) return Refuse(kTunnelIdAndPasswordRequired);
  }
  if (m_nMethod == kMethodMd5 && name.Password.IsEmpty()) return Refuse(kMd5PasswordRequired);
  // A NULL hash means that no certificate is selected.
  if (m_pClientPage->UseClientCert && m_pClientPage->m_CertList.GetSelected().Hash == NULL) {
    return Refuse(kClientCertRequired);
  }
  if (m_pServerPage->UseServerCert) {
    if (m_pServerPage->ServerName.IsEmpty()) return Refuse(kIdentityRequired);
    // Name rule 1 needs a domain name; other rules accept any name that is not empty.
    if (m_pServerPage->NameRule == 1 && !IsDomainName(m_pServerPage->ServerName)) {
      ShowMessageBox("8021X - Server Identity has Invalid domain name!");
      return FALSE;
    }
  }
  return TRUE;
}

// The method is applied first, then each page gets its members set and written to its controls.
// The pages must exist.
void CPage8021XDlg::ResetToDefaults() {
  m_bSessionResumption = 1;
  m_nMethod = kMethodPeap;
  m_nTunnelMethod = 0;
  ApplyMethodSelection();
  UpdateData(FALSE);
  CPageNamePasswordDlg& name = *m_pNamePage;
  name.Identity.Empty();
  name.Password.Empty();
  name.TunnelId.Empty();
  name.TunnelPassword.Empty();
  name.DomainName.Empty();
  name.PasswordMode = 1;
  name.m_bShowPassword = 0;
  name.UpdateDataAndMask(FALSE);
  CPageEAPFastDlg& fast = *m_pFastPage;
  fast.PacFilePath.Empty();
  fast.ProvisionMode = 1;
  fast.UsePac = 1;
  fast.m_nProvisioningTunnel = 0;
  fast.UpdateData(FALSE);
  m_pClientPage->m_CertList.SelectByHash(NULL, 0);
  m_pClientPage->EnableCertControls(FALSE);
  m_pClientPage->UseSmartCard = 0;
  m_pClientPage->UpdateData(FALSE);
  CPageServerCertificationDlg& server = *m_pServerPage;
  server.m_CertList.SelectByHash(NULL, 0);
  server.UseServerCert = 0;
  server.IntermediateCert = 0;
  server.NameRule = 0;
  server.ServerName.Empty();
  server.UpdateData(FALSE);
}

void CPage8021XDlg::LoadFromProfile(const _PROFILE_SECURITY_DATA& record) {
  const EapSettings& eap = record.Eap;
  // A method number above 4 leaves the current method as it is, and an inner type that
  // TunnelOfType does not know does the same for the tunnel.
  if (eap.EapMethod <= static_cast<UINT>(kMethodMd5)) m_nMethod = static_cast<int>(eap.EapMethod);
  if (const int tunnel = TunnelOfType(eap.PeapInner); tunnel >= 0) m_nTunnelMethod = tunnel;
  // Stored TTLS values start at 1 and the choices at 0, so 4 becomes choice 3, PAP.
  if (eap.TtlsInner >= 1 && eap.TtlsInner <= 5) m_nTtlsMethod = static_cast<int>(eap.TtlsInner - 1);
  ApplyMethodSelection();
  m_bSessionResumption = eap.SessionResumption ? 1 : 0;
  UpdateData(FALSE);

  CPageNamePasswordDlg& name = *m_pNamePage;
  name.Identity = eap.Identity;
  name.Password = eap.Password;
  name.TunnelId = eap.TunnelId;
  name.TunnelPassword = eap.TunnelPassword;
  name.DomainName = eap.DomainName;
  name.PasswordMode = static_cast<int>(eap.PasswordMode);
  // A loaded record starts with show-password off, set before UpdateDataAndMask applies the mask.
  name.m_bShowPassword = 0;
  name.UpdateDataAndMask(FALSE);

  CPageEAPFastDlg& fast = *m_pFastPage;
  fast.PacFilePath = eap.PacFilePath;
  fast.ProvisionMode = eap.ProvisionMode ? 1 : 0;
  fast.UsePac = eap.UsePac ? 1 : 0;
  // The stored EAP-FAST inner type goes to the provisioning tunnel of the EAP-FAST page, not to
  // m_nTunnelMethod.
  if (const int tunnel = TunnelOfType(eap.FastInner); tunnel >= 0) fast.m_nProvisioningTunnel = tunnel;
  fast.UpdateData(FALSE);

  CPageClientCertificationDlg& client = *m_pClientPage;
  const bool clientCert = m_nMethod == kMethodTls || (m_nMethod == kMethodPeap && eap.PeapInner == kEapTypeTls);
  // The list is loaded before SelectByHash, which can find only certificates already in it. The
  // enable state set here replaces the one ApplyMethodSelection chose.
  if (clientCert) client.m_CertList.LoadUserCertificates(client.m_Combo);
  client.EnableCertControls(clientCert ? TRUE : FALSE);
  client.UseSmartCard = static_cast<int>(record.UseSmartCard);
  client.m_CertList.SelectByHash(record.ClientCert, record.ClientCertLength);
  client.UpdateData(FALSE);

  CPageServerCertificationDlg& server = *m_pServerPage;
  server.UseServerCert = eap.UseServerCert ? 1 : 0;
  server.IntermediateCert = eap.IntermediateCert ? 1 : 0;
  server.NameRule = static_cast<int>(eap.NameRule);
  server.ServerName = eap.ServerName;
  // Root certificates are loaded only when the profile checks the server certificate, and before
  // the stored one is looked up.
  if (server.UseServerCert) server.m_CertList.LoadRootCertificates(server.m_Combo);
  server.m_CertList.SelectByHash(record.ServerCert, record.ServerCertLength);
  server.UpdateData(FALSE);
}
