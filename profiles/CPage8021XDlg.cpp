#include "profiles/CPage8021XDlg.h"

#include <algorithm>
#include <cstring>

#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "mainwnd/PagePattern.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageClientCertificationDlg.h"
#include "profiles/CPageEAPFastDlg.h"
#include "profiles/CPageNamePasswordDlg.h"
#include "profiles/CPageServerCertificationDlg.h"
#include "profiles/EditorTabs.h"
#include "profiles/SecurityTabLooks.h"
#include "platform/kits/OrloMenu.h"

namespace {

constexpr int kUnchanged = -1;

enum class TunnelButton { Tunnels, TtlsMethods, Disabled, ByEnhancement };
enum class ClientCert { Unlock, SwitchOn, Off, ByEnhancement };

// What each method command does to the tunnel button, the name page's groups and the client
// certificate page (kUnchanged leaves a group as it is).
struct MethodRow {
  UINT command;
  int method;
  const char* caption;
  TunnelButton tunnel;
  int password, domain, tunnelId, tunnelPassword, modeShown;
  ClientCert client;
};
constexpr MethodRow kMethodRows[] = {
    {ID_EAP_PEAP, 0, "PEAP", TunnelButton::Tunnels, 0, 0, 1, kUnchanged, kUnchanged, ClientCert::Unlock},
    {ID_EAP_TLS, 1, "TLS/SmartCard", TunnelButton::Disabled, 0, 0, 0, 0, 0, ClientCert::SwitchOn},
    {ID_EAP_TTLS, 2, "TTLS", TunnelButton::TtlsMethods, 0, 0, 1, 1, 0, ClientCert::Unlock},
    {ID_EAP_FAST, 3, "EAP-FAST", TunnelButton::ByEnhancement, 0, 1, 1, kUnchanged, kUnchanged,
     ClientCert::ByEnhancement},
    {ID_EAP_MD5, 4, "MD5-Challenge", TunnelButton::Disabled, 1, 0, 0, 0, 0, ClientCert::Off},
};

constexpr UINT kTunnelCommands[] = {ID_TUNNEL_MSCHAPV2, ID_TUNNEL_TLS, ID_TUNNEL_GTC};
constexpr const char* kTunnelCaptions[] = {"EAP-MSCHAP v2", "EAP-TLS/SmartCard", "Generic Token Card"};

struct TtlsRow {
  UINT command;
  const char* caption;
};
// In the order of the TTLS method's values.
constexpr TtlsRow kTtlsRows[] = {
    {ID_TTLS_CHAP, "CHAP"}, {ID_TTLS_MSCHAP, "MS-CHAP"}, {ID_TTLS_MSCHAPV2, "MS-CHAP-V2"},
    {ID_TTLS_PAP, "PAP"},   {ID_TTLS_EAP_MD5, "EAP-MD5"},
};

// The inner EAP types of the record and the tab's tunnel choices.
constexpr DWORD kInnerTypes[] = {26, 13, 6};

struct TabRow {
  UINT stringId;  // 0: the caption is the text
  const char* caption;
  int id;
};
constexpr TabRow kTabRows[CPage8021XDlg::kPageCount] = {
    {6287, "ID \\ PASSWORD", IDC_X_TAB_NAME_PASSWORD},
    {0, "EAP Fast", IDC_X_TAB_EAP_FAST},
    {279, "Client Certification", IDC_X_TAB_CLIENT_CERT},
    {278, "Server Certification", IDC_X_TAB_SERVER_CERT},
};

constexpr UINT kIdentityRequired = 281;
constexpr UINT kTunnelIdAndPasswordRequired = 282;
constexpr UINT kTunnelIdRequired = 283;
constexpr UINT kMd5PasswordRequired = 284;
constexpr UINT kClientCertRequired = 285;
constexpr char kBadDomainName[] = "8021X - Server Identity has Invalid domain name!";

int InnerChoiceOf(DWORD type, int current) {
  for (int i = 0; i < 3; ++i) {
    if (kInnerTypes[i] == type) return i;
  }
  return current;
}

void ShowStringMessage(UINT stringId) {
  CString text;
  text.LoadString(stringId);
  ShowMessageBox(text);
}

// The domain rule's name: a dot that is neither the first nor the last character comes first.
BOOL IsDomainName(const CString& name) {
  const int dot = name.Find('.');
  return dot > 0 && dot != name.GetLength() - 1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPage8021XDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_COMMAND_RANGE(ID_EAP_PEAP, ID_EAP_TTLS, &CPage8021XDlg::OnMethodCommand)
  ON_COMMAND_RANGE(ID_EAP_FAST, ID_EAP_FAST, &CPage8021XDlg::OnMethodCommand)
  ON_COMMAND_RANGE(ID_EAP_MD5, ID_EAP_MD5, &CPage8021XDlg::OnMethodCommand)
  ON_COMMAND_RANGE(ID_TUNNEL_MSCHAPV2, ID_TUNNEL_GTC, &CPage8021XDlg::OnTunnelCommand)
  ON_COMMAND_RANGE(ID_TTLS_CHAP, ID_TTLS_EAP_MD5, &CPage8021XDlg::OnTtlsCommand)
  ON_BN_CLICKED(IDC_X_SESSION_RESUMPTION, &CPage8021XDlg::OnSessionResumption)
  ON_MESSAGE(WMU_EAP_MENU_POPUP, &CPage8021XDlg::OnEapMenuPopup)
END_MESSAGE_MAP()

CPage8021XDlg::CPage8021XDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CPage8021XDlg::~CPage8021XDlg() {
  for (CShadeButtonST*& button : m_pTabButtons) {
    delete button;
    button = NULL;
  }
  delete m_pNamePage;
  delete m_pFastPage;
  delete m_pClientPage;
  delete m_pServerPage;
  delete m_pPageHost;
}

void CPage8021XDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_X_METHOD, m_btnMethod);
  DDX_Control(pDX, IDC_X_TUNNEL, m_btnTunnel);
  DDX_Control(pDX, IDC_X_SESSION_RESUMPTION, m_chkSession);
  DDX_Check(pDX, IDC_X_SESSION_RESUMPTION, SessionResumption);
}

LRESULT CPage8021XDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsPageCloseCommand(message, wParam)) return 1;
  return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CPage8021XDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowControlWithCaption(this, GetDlgItem(IDC_X_METHOD_LABEL), 138);
  ShowControlWithCaption(this, GetDlgItem(IDC_X_TUNNEL_LABEL), 261);
  StyleDropButton(m_btnMethod, IDR_EAP_METHOD_MENU, 0, this, WMU_EAP_MENU_POPUP);
  StyleDropButton(m_btnTunnel, IDR_TUNNEL_MENU, 0, this, 0);
  StyleCheckBox(m_chkSession);

  m_pPageHost = new CTabDialog(this);
  if (!m_pPageHost->Create(CTabDialog::IDD, this) || !CreateCredentialPages()) return FALSE;
  const RECT host = GetCtrlClientRect(this, IDC_X_HOST_PLACE);
  m_pPageHost->SetWindowPos(NULL, host.left, host.top, host.right - host.left, host.bottom - host.top,
                            SWP_NOZORDER | SWP_SHOWWINDOW);
  RECT pages = GetCtrlClientRect(this, IDC_X_PAGE_PLACE);
  ::OffsetRect(&pages, -host.left, -host.top);
  m_pPageHost->PlacePages(pages, 0, 0, 0);
  UpdateData(FALSE);
  return TRUE;
}

BOOL CPage8021XDlg::CreateCredentialPages() {
  LOGFONTA lf = {};
  lf.lfHeight = 20;
  strcpy(lf.lfFaceName, "Trebuchet MS");
  if (m_fontTab.m_hObject == NULL) m_fontTab.CreateFontIndirect(&lf);
  const RECT host = GetCtrlClientRect(this, IDC_X_HOST_PLACE);
  const int places[kPageCount] = {IDC_X_TAB_PLACE_1,
                                  CPageEAPFastDlg::IsEnhancementOn() ? IDC_X_TAB_PLACE_4 : IDC_X_TAB_PLACE_2,
                                  IDC_X_TAB_PLACE_2, IDC_X_TAB_PLACE_3};
  CDialog* pages[kPageCount] = {m_pNamePage = new CPageNamePasswordDlg(m_pPageHost),
                                m_pFastPage = new CPageEAPFastDlg(m_pPageHost),
                                m_pClientPage = new CPageClientCertificationDlg(m_pPageHost),
                                m_pServerPage = new CPageServerCertificationDlg(m_pPageHost)};
  const UINT templates[kPageCount] = {CPageNamePasswordDlg::IDD, CPageEAPFastDlg::IDD,
                                      CPageClientCertificationDlg::IDD, CPageServerCertificationDlg::IDD};
  for (int i = 0; i < kPageCount; ++i) {
    RECT place = GetCtrlClientRect(this, places[i]);
    ::OffsetRect(&place, -host.left, -host.top);
    CString caption = kTabRows[i].caption;
    if (kTabRows[i].stringId != 0) caption.LoadString(kTabRows[i].stringId);
    CShadeButtonST* tab = m_pTabButtons[i] = new CShadeButtonST();
    tab->Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CENTER, place, m_pPageHost, kTabRows[i].id);
    tab->SetFont(&m_fontTab);
    tab->BuildShadeBitmaps(4, 8, 40, 5, 0, 0xB4B4B4, 255);
    if (!pages[i]->Create(templates[i], m_pPageHost)) return FALSE;
    m_pPageHost->AddPage(pages[i], tab);
  }
  return TRUE;
}

void CPage8021XDlg::OnPaint() { PaintPageWithRule(this); }

void CPage8021XDlg::OnDestroy() {
  CDialog::OnDestroy();
  if (m_btnMethod.m_hWnd != NULL) m_btnMethod.DestroyWindow();
  if (m_btnTunnel.m_hWnd != NULL) m_btnTunnel.DestroyWindow();
}

void CPage8021XDlg::OnSessionResumption() { UpdateData(TRUE); }

void CPage8021XDlg::CommitCredentialPages() {
  for (CDialog* page : {static_cast<CDialog*>(m_pNamePage), static_cast<CDialog*>(m_pFastPage),
                        static_cast<CDialog*>(m_pClientPage), static_cast<CDialog*>(m_pServerPage)}) {
    if (page != NULL && page->GetSafeHwnd() != NULL) page->UpdateData(TRUE);
  }
  if (GetSafeHwnd() != NULL) UpdateData(TRUE);
}

void CPage8021XDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) return;
  // MD5-Challenge carries no keys of its own: it is offered only beside WEP-style 802.1X.
  const CPageAuthEncryDlg* security = FindSiblingTab<CPageAuthEncryDlg>(this);
  AllowMd5 = security != NULL && security->Use8021X == 1 &&
             (security->AuthIndex == 0 || security->AuthIndex == 1 || security->CipherIndex == 0 ||
              security->CipherIndex == 1);
}

LRESULT CPage8021XDlg::OnEapMenuPopup(WPARAM wParam, LPARAM) {
  auto* menu = reinterpret_cast<OrloMenu*>(wParam);
  if (menu == NULL) return 0;
  for (UINT id : {ID_EAP_PEAP, ID_EAP_TLS, ID_EAP_TTLS, ID_EAP_FAST}) menu->EnableMenuItem(id, MF_BYCOMMAND | MF_ENABLED);
  menu->EnableMenuItem(ID_EAP_MD5, MF_BYCOMMAND | (AllowMd5 == 1 ? MF_ENABLED : MF_GRAYED));
  return 0;
}

void CPage8021XDlg::SetNameGroups(int password, int domain, int tunnelId, int tunnelPassword, int modeShown) {
  CPageNamePasswordDlg* page = m_pNamePage;
  if (page == NULL || page->m_hWnd == NULL) return;
  if (password != kUnchanged) EnableDlgItems(page, {IDC_NP_PASSWORD_LABEL, IDC_NP_PASSWORD}, password);
  if (domain != kUnchanged) EnableDlgItems(page, {IDC_NP_DOMAIN_LABEL, IDC_NP_DOMAIN}, domain);
  if (tunnelId != kUnchanged) EnableDlgItems(page, {IDC_NP_TUNNEL_ID_LABEL, IDC_NP_TUNNEL_ID}, tunnelId);
  if (tunnelPassword != kUnchanged) {
    EnableDlgItems(page, {IDC_NP_TUNNEL_PASSWORD_LABEL, IDC_NP_TUNNEL_PASSWORD}, tunnelPassword);
  }
  if (modeShown != kUnchanged) {
    ShowDlgItems(page, {IDC_NP_MODE_LABEL, IDC_NP_SOFT_TOKEN, IDC_NP_STATIC_PASSWORD}, modeShown);
  }
}

void CPage8021XDlg::SetTunnelButton(BOOL enabled, UINT menuId, const char* caption) {
  m_btnTunnel.EnableWindow(enabled);
  if (menuId != 0) m_btnTunnel.AttachDropMenu(menuId, m_hWnd, 1, 0, 16, 16, 0xFF00FF, TRUE);
  if (caption != NULL) m_btnTunnel.SetWindowText(caption);
}

void CPage8021XDlg::OnMethodCommand(UINT id) {
  const MethodRow* row = std::find_if(std::begin(kMethodRows), std::end(kMethodRows),
                                      [id](const MethodRow& r) { return r.command == id; });
  if (row == std::end(kMethodRows)) return;
  const BOOL enhancement = CPageEAPFastDlg::IsEnhancementOn();
  Method = row->method;
  m_btnMethod.SetWindowText(row->caption);
  switch (row->tunnel) {
    case TunnelButton::Tunnels: SetTunnelButton(TRUE, IDR_TUNNEL_MENU, NULL); break;
    case TunnelButton::TtlsMethods: SetTunnelButton(TRUE, IDR_TTLS_MENU, NULL); break;
    case TunnelButton::Disabled: SetTunnelButton(FALSE, 0, ""); break;
    case TunnelButton::ByEnhancement: SetTunnelButton(enhancement, enhancement ? IDR_TUNNEL_MENU : 0, NULL); break;
  }
  SetNameGroups(row->password, row->domain, row->tunnelId, row->tunnelPassword, row->modeShown);
  CPageClientCertificationDlg* client = m_pClientPage;
  switch (row->client) {
    case ClientCert::Unlock: client->UnlockCheck(); break;
    case ClientCert::SwitchOn: client->SwitchOn(); break;
    case ClientCert::Off:
      client->EnableCertControls(0);
      client->UnlockCheck();
      break;
    case ClientCert::ByEnhancement:
      if (enhancement) {
        client->UnlockCheck();
      } else {
        client->EnableCertControls(0);
        m_pServerPage->UseServerCert = 0;
        m_pServerPage->ApplyServerCertState();
      }
      break;
  }
  switch (row->method) {
    case 0: OnTunnelCommand(ID_TUNNEL_MSCHAPV2); break;
    case 2: OnTtlsCommand(ID_TTLS_CHAP); break;
    case 3:
      if (enhancement) {
        OnTunnelCommand(ID_TUNNEL_MSCHAPV2);
        m_pFastPage->ReapplyTunnel();
      } else {
        OnTunnelCommand(ID_TUNNEL_GTC);
      }
      break;
    default: break;
  }
  UpdateTabsForMethod(Method);
}

void CPage8021XDlg::OnTunnelCommand(UINT id) {
  const int tunnel = static_cast<int>(id - ID_TUNNEL_MSCHAPV2);
  if (tunnel < 0 || tunnel > 2) return;
  TunnelMethod = tunnel;
  m_btnTunnel.SetWindowText(kTunnelCaptions[tunnel]);
  const int provisioning = m_pFastPage->ProvisioningTunnel;
  const BOOL fastWithTokenCard = Method == 3 && provisioning == 2;
  switch (tunnel) {
    case 0:
      SetNameGroups(kUnchanged, kUnchanged, kUnchanged, 1, fastWithTokenCard);
      m_pClientPage->EnableCertControls(0);
      m_pClientPage->UnlockCheck();
      break;
    case 1:
      SetNameGroups(kUnchanged, kUnchanged, kUnchanged, Method == 3 && provisioning != 1, fastWithTokenCard);
      m_pClientPage->SwitchOn();
      break;
    default:
      SetNameGroups(kUnchanged, kUnchanged, kUnchanged, 1, 1);
      m_pClientPage->UnlockCheck();
      break;
  }
  UpdateTabsForMethod(Method);
}

void CPage8021XDlg::OnTtlsCommand(UINT id) {
  for (int i = 0; i < static_cast<int>(std::size(kTtlsRows)); ++i) {
    if (kTtlsRows[i].command != id) continue;
    TtlsMethod = i;
    m_btnTunnel.SetWindowText(kTtlsRows[i].caption);
    return;
  }
}

void CPage8021XDlg::ApplyMethodSelection() {
  // The method's own command sets its default inner method: the stored one is run after it.
  const int tunnel = std::clamp(TunnelMethod, 0, 2);
  switch (Method) {
    case 0:
      OnMethodCommand(ID_EAP_PEAP);
      OnTunnelCommand(kTunnelCommands[tunnel]);
      break;
    case 3:
      OnMethodCommand(ID_EAP_FAST);
      // Without the enhancement EAP-FAST runs over the token card whatever was stored: the
      // tunnel button is locked then, so no other tunnel could be seen or changed.
      if (CPageEAPFastDlg::IsEnhancementOn()) OnTunnelCommand(kTunnelCommands[tunnel]);
      break;
    case 1: OnMethodCommand(ID_EAP_TLS); break;
    case 2: {
      const int ttls = TtlsMethod;
      OnMethodCommand(ID_EAP_TTLS);
      OnTtlsCommand(kTtlsRows[std::clamp(ttls, 0, 4)].command);
      break;
    }
    case 4: OnMethodCommand(ID_EAP_MD5); break;
    default: break;
  }
}

void CPage8021XDlg::ShowTab(int page, BOOL show) {
  if (CShadeButtonST* tab = m_pTabButtons[page]) tab->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CPage8021XDlg::ShowCertificateTabs(BOOL show) {
  ShowTab(kClientPage, show);
  ShowTab(kServerPage, show);
}

void CPage8021XDlg::UpdateTabsForMethod(int method) {
  if (CPageEAPFastDlg::IsEnhancementOn()) LayoutCredentialTabs();
  if (method >= 0 && method <= 2) {
    ShowTab(kFastPage, FALSE);
    ShowCertificateTabs(TRUE);
  } else if (method == 3) {
    ShowTab(kFastPage, TRUE);
    if (!CPageEAPFastDlg::IsEnhancementOn()) {
      ShowCertificateTabs(FALSE);
    } else if (m_pFastPage->ProvisioningTunnel != 1 && TunnelMethod != 1) {
      ShowCertificateTabs(FALSE);
      m_pClientPage->UseClientCert = 0;
      m_pClientPage->UpdateData(FALSE);
    } else {
      ShowCertificateTabs(TRUE);
    }
  } else if (method == 4) {
    ShowTab(kFastPage, FALSE);
    ShowTab(kClientPage, FALSE);
    ShowTab(kServerPage, TRUE);
  }
  if (CShadeButtonST* tab = m_pTabButtons[kNamePage]) tab->SendMessage(BM_CLICK);
}

void CPage8021XDlg::LayoutCredentialTabs() {
  for (int page : {kFastPage, kClientPage, kServerPage}) {
    if (m_pTabButtons[page] != NULL) m_pTabButtons[page]->EnableWindow(TRUE);
  }
  const BOOL certificatesFirst = Method != 3 || m_pFastPage->ProvisioningTunnel == 1 || TunnelMethod == 1;
  const int order[3] = {certificatesFirst ? kClientPage : kFastPage, certificatesFirst ? kServerPage : kClientPage,
                        certificatesFirst ? kFastPage : kServerPage};
  const int places[3] = {IDC_X_TAB_PLACE_2, IDC_X_TAB_PLACE_3, IDC_X_TAB_PLACE_4};
  const RECT host = GetCtrlClientRect(this, IDC_X_HOST_PLACE);
  for (int i = 0; i < 3; ++i) {
    CShadeButtonST* tab = m_pTabButtons[order[i]];
    if (tab == NULL) continue;
    const CtrlPlacement place = GetCtrlPlacement(this, places[i]);
    MoveShowCtrl(tab, place.x - host.left, place.y - host.top, place.width, place.height, kTabRows[order[i]].stringId);
  }
}

BOOL CPage8021XDlg::ValidateSettings() {
  CPageNamePasswordDlg& names = *m_pNamePage;
  if (names.Identity.IsEmpty()) {
    ShowStringMessage(kIdentityRequired);
    return FALSE;
  }
  const int provisioning = m_pFastPage->ProvisioningTunnel;
  const BOOL fastWithTls = Method == 3 && (TunnelMethod == 1 || provisioning == 1);
  if ((Method == 0 && TunnelMethod == 0) || Method == 2 || (Method == 3 && !fastWithTls)) {
    if (names.TunnelId.IsEmpty() || names.TunnelPassword.IsEmpty()) {
      ShowStringMessage(kTunnelIdAndPasswordRequired);
      return FALSE;
    }
  } else if ((Method == 0 && TunnelMethod == 1) || fastWithTls) {
    if (names.TunnelId.IsEmpty()) {
      ShowStringMessage(kIdentityRequired);
      return FALSE;
    }
  } else if (Method == 0 && TunnelMethod == 2) {
    if (names.TunnelId.IsEmpty()) {
      ShowStringMessage(kTunnelIdRequired);
      return FALSE;
    }
    if (names.PasswordMode == 1 && names.TunnelPassword.IsEmpty()) {
      ShowStringMessage(kTunnelIdAndPasswordRequired);
      return FALSE;
    }
  }
  if (Method == 4 && names.Password.IsEmpty()) {
    ShowStringMessage(kMd5PasswordRequired);
    return FALSE;
  }
  if (m_pClientPage->UseClientCert == 1 && m_pClientPage->GetSelected().HashLength == 0) {
    ShowStringMessage(kClientCertRequired);
    return FALSE;
  }
  if (m_pServerPage->UseServerCert == 1) {
    if (m_pServerPage->ServerName.IsEmpty()) {
      ShowStringMessage(kIdentityRequired);
      return FALSE;
    }
    if (m_pServerPage->NameRule == 1 && !IsDomainName(m_pServerPage->ServerName)) {
      ShowMessageBox(kBadDomainName);
      return FALSE;
    }
  }
  return TRUE;
}

void CPage8021XDlg::LoadFromProfile(const _PROFILE_SECURITY_DATA& record) {
  const EapSettings& eap = record.Eap;
  if (eap.EapMethod <= 4) Method = static_cast<int>(eap.EapMethod);
  TunnelMethod = InnerChoiceOf(eap.PeapInner, TunnelMethod);
  if (eap.TtlsInner >= 1 && eap.TtlsInner <= 5) TtlsMethod = static_cast<int>(eap.TtlsInner) - 1;
  ApplyMethodSelection();
  SessionResumption = eap.SessionResumption;
  UpdateData(FALSE);

  CPageNamePasswordDlg& names = *m_pNamePage;
  names.Identity = eap.Identity;
  names.Password = eap.Password;
  names.TunnelId = eap.TunnelId;
  names.TunnelPassword = eap.TunnelPassword;
  names.DomainName = eap.DomainName;
  names.PasswordMode = static_cast<int>(eap.PasswordMode);
  names.ShowPassword = 0;
  names.UpdateDataAndMask(FALSE);

  CPageEAPFastDlg& fast = *m_pFastPage;
  fast.PacFilePath = eap.PacFilePath;
  fast.ProvisionMode = eap.ProvisionMode;
  fast.UsePac = eap.UsePac;
  fast.ProvisioningTunnel = InnerChoiceOf(eap.FastInner, fast.ProvisioningTunnel);
  fast.UpdateData(FALSE);
  fast.ApplyUsePac();
  // The method's commands ran before the provisioning tunnel was known: run its own command
  // again, or the page would show (and the tabs follow) the tunnel of the previous profile.
  if (Method == 3 && CPageEAPFastDlg::IsEnhancementOn()) fast.ReapplyTunnel();

  CPageClientCertificationDlg& client = *m_pClientPage;
  client.UseClientCert = eap.UseClientCert;
  client.EnableForMethod(Method, static_cast<int>(eap.PeapInner));
  client.UseSmartCard = static_cast<int>(record.UseSmartCard);
  client.SelectByHash(record.ClientCert, std::min<DWORD>(record.ClientCertLength, kCertHashFieldSize));
  client.UpdateData(FALSE);

  CPageServerCertificationDlg& server = *m_pServerPage;
  server.UseServerCert = eap.UseServerCert;
  server.IntermediateCert = eap.IntermediateCert;
  server.NameRule = static_cast<int>(eap.NameRule);
  server.ServerName = eap.ServerName;
  server.ApplyServerCertState();
  server.SelectByHash(record.ServerCert, std::min<DWORD>(record.ServerCertLength, kCertHashFieldSize));
  server.UpdateData(FALSE);
}

void CPage8021XDlg::ResetToDefaults() {
  SessionResumption = 1;
  Method = 0;
  TunnelMethod = 0;
  TtlsMethod = 0;
  ApplyMethodSelection();
  UpdateData(FALSE);

  CPageNamePasswordDlg& names = *m_pNamePage;
  names.Identity.Empty();
  names.Password.Empty();
  names.TunnelId.Empty();
  names.TunnelPassword.Empty();
  names.DomainName.Empty();
  names.PasswordMode = 1;
  names.ShowPassword = 0;
  names.UpdateDataAndMask(FALSE);

  CPageEAPFastDlg& fast = *m_pFastPage;
  fast.PacFilePath.Empty();
  fast.ProvisionMode = 1;
  fast.UsePac = 1;
  fast.ProvisioningTunnel = 0;
  fast.UpdateData(FALSE);
  fast.ApplyUsePac();

  CPageClientCertificationDlg& client = *m_pClientPage;
  client.SelectByHash(NULL, 0);
  client.EnableCertControls(0);
  client.UseSmartCard = 0;
  client.UpdateData(FALSE);

  CPageServerCertificationDlg& server = *m_pServerPage;
  server.SelectByHash(NULL, 0);
  server.UseServerCert = 0;
  server.IntermediateCert = 0;
  server.NameRule = 0;
  server.ServerName.Empty();
  server.UpdateData(FALSE);
}
