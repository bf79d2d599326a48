// Connecting from the site survey: the chosen network is classified by its security, then
// goes through the hidden-network prompt, the profile editor or straight to the connect,
// which makes its profile current and queues the record of the chosen network.
#include <algorithm>
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/ScanLists.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/ApplyCurrentConfig.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/CSecurityEditorDlg.h"
#include "profiles/ProfileKeyBlocks.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr ULONG kDefaultRtsThreshold = 2347;
constexpr ULONG kAutoPreamble = 2;
constexpr ULONG kInfrastructure = 1;
constexpr UINT kWaitEditorMs = 500;
constexpr UINT kNoSelectedItem = 109;

// The authentication texts of the decoder and the security kind each stands for.
struct AuthKind {
  LPCSTR text;
  int kind;
};
constexpr AuthKind kAuthKinds[] = {
    {"WPA", 1},  {"WPA-PSK", 2},  {"WPA-NONE", 3},  {"WPA2", 4},
    {"WPA+WPA2", 4}, {"WPA2-PSK", 5}, {"WPA2-NONE", 5}, {"WPA-PSK+WPA2-PSK", 5},
};

// The Security tab's authentication choices.
enum AuthIndex : UINT { kIdxOpen = 0, kIdxShared = 1, kIdxLeap = 2, kIdxWpa = 3, kIdxWpaPsk = 4, kIdxWpa2 = 5,
                        kIdxWpa2Psk = 6, kIdxWpaNone = 7 };
// Its cipher choices and the record's encryption for each.
constexpr ULONG kCipherEncryption[] = {kEncryptionDisabled, kEncryptionWep, kEncryptionTkip, kEncryptionAes};

// A text into a fixed field of the record: cut so that the terminating zero fits.
template <std::size_t N>
void CopyText(char (&field)[N], const CString& text) {
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), N - 1);
  memcpy(field, static_cast<LPCSTR>(text), length);
  field[length] = '\0';
}

// A LEAP text: its bytes and their count, the zero fill behind them terminating it.
template <std::size_t N>
void CopyLeapText(char (&field)[N], ULONG* length, const CString& text) {
  CopyText(field, text);
  *length = static_cast<ULONG>(strlen(field));
}

CSkylet2007Dlg* MainWindow() { return g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL; }

CProfileEditorDlg* ProfileEditor() {
  CSkylet2007Dlg* main = MainWindow();
  return main != NULL ? main->m_pProfileEditorPane : NULL;
}

CSecurityEditorDlg* SecurityEditor() {
  CSkylet2007Dlg* main = MainWindow();
  return main != NULL ? main->m_pSecurityEditorPane : NULL;
}

}  // namespace

int AuthTextToKind(LPCSTR text) {
  for (const AuthKind& a : kAuthKinds) {
    if (strcmp(a.text, text) == 0) return a.kind;
  }
  return 0;
}

void CPageSiteSurveyDlg::OpenDrawerOnPane(int pane) {
  if (g_pHideDlg == NULL || g_pHideDlg->m_pMainDlg == NULL) return;
  g_pHideDlg->ShowLowerPane(pane);
  g_bLowerPaneOpen = 0;
  g_pHideDlg->m_pMainDlg->ToggleLowerPane();
}

void CPageSiteSurveyDlg::ResetPendingSecurity() {
  ResetProfileSecurity(m_PendingSecurity);
  m_bCcxEnabled = 0;
  m_bCckmEnabled = 0;
}

void CPageSiteSurveyDlg::ShowStatusView() {
  CSkylet2007Dlg* main = MainWindow();
  if (main == NULL) return;
  const HWND window = main->GetSafeHwnd();
  if (CShadeButtonST* status = main->GetStatusBarButton()) status->SendMessage(BM_CLICK);
  if (!::IsWindow(window) || MainWindow() != main) return;
  if (CWnd* pane = main->GetLowerPane(kPaneLinkStatus)) pane->ShowWindow(SW_SHOW);
}

// The record of a connect is this page's until it is queued; a connect that ends without
// one frees it, and nothing waits for the editor any more.
void CPageSiteSurveyDlg::EndPendingConnect() {
  KillTimer(IDT_WAIT_EDITOR);
  if (m_pStationConfig != NULL) {
    FreeStationConfig(m_pStationConfig);
    m_pStationConfig = NULL;
  }
}

int CPageSiteSurveyDlg::ChooseEntry() {
  const int row = m_List.GetNextItem(-1, LVNI_FOCUSED);
  if (row < 0 || row >= static_cast<int>(m_Rows.size())) {
    CString text;
    text.LoadString(kNoSelectedItem);
    ShowMessageBox(text);
    return -1;
  }
  return row;
}

void CPageSiteSurveyDlg::DescribeEntry() {
  const CString description = CHideDlg::DescribeBss(m_pSelectedBss, 0);
  CStringArray items;
  CHideDlg::SplitString(description, ";", &items);
  m_strAuthText = items.GetSize() > 0 ? items[0] : CString();
  m_strCipherText = items.GetSize() > 1 ? items[1] : CString();
  m_bSecured = SelectedEntry().Privacy != 0 || description != "Unknown;None";
  m_nSecurityKind = AuthTextToKind(m_strAuthText);
}

NDIS_WLAN_BSSID_EX CPageSiteSurveyDlg::SelectedEntry() const {
  const BYTE* record = reinterpret_cast<const BYTE*>(m_pSelectedBss);
  if (record == NULL || m_pBssCopy == NULL) return NDIS_WLAN_BSSID_EX{};
  return SurveyEntryFields(record, kBssListBufferSize - static_cast<SIZE_T>(record - m_pBssCopy));
}

void CPageSiteSurveyDlg::OnConnect() {
  m_nSecurityKind = 0;
  m_bHiddenSsidConnect = 0;
  const int row = ChooseEntry();
  if (row < 0 || m_Rows.empty()) return;
  UpdateSurveyButtons();
  if (!m_btnConnect.IsWindowEnabled()) return;
  // A new connect replaces one still waiting for its editor.
  EndPendingConnect();
  m_pSelectedBss = EntryOf(m_Rows[static_cast<std::size_t>(row)]);
  m_pStationConfig = AllocStationConfig();
  if (m_pStationConfig == NULL) return;
  m_nAuthMode = kAuthOpen;
  m_nEncryption = kEncryptionDisabled;
  DescribeEntry();
  if (!g_b8021xEnabled && m_nSecurityKind >= 1 && m_nSecurityKind <= 5) {
    EndPendingConnect();
    return;
  }
  const NDIS_WLAN_BSSID_EX entry = SelectedEntry();
  if (entry.InfrastructureMode == kInfrastructure && entry.Ssid.SsidLength == 0) {
    ShowHiddenSsidPane();
    m_bHiddenSsidConnect = 1;
  } else if (m_bSecured == 1) {
    g_nEditorResult = 0;
    OnAddToProfile();
    SetTimer(IDT_WAIT_EDITOR, kWaitEditorMs, NULL);
  } else {
    ConnectSelected();
    ShowStatusView();
  }
}

void CPageSiteSurveyDlg::OnListDblClk(NMHDR*, LRESULT* pResult) {
  if (pResult != NULL) *pResult = 0;
  OnConnect();
}

void CPageSiteSurveyDlg::OnAddToProfile() {
  const int row = ChooseEntry();
  if (row < 0 || m_Rows.empty()) return;
  m_pSelectedBss = EntryOf(m_Rows[static_cast<std::size_t>(row)]);
  DescribeEntry();
  CSkylet2007Dlg* main = MainWindow();
  if (main == NULL) return;
  const HWND self = m_hWnd;
  if (CShadeButtonST* profile = main->GetProfileBarButton()) profile->SendMessage(BM_CLICK);
  if (!::IsWindow(self) || MainWindow() != main) return;
  if (CWnd* page = main->GetProfilePage()) page->ShowWindow(SW_SHOW);
  OpenProfileEditorForBss();
}

void CPageSiteSurveyDlg::OnWaitEditorTick() {
  if (g_nEditorResult == 1) {
    KillTimer(IDT_WAIT_EDITOR);
    ConnectSelected();
    ShowStatusView();
  } else if (g_nEditorResult == 2) {
    EndPendingConnect();
  }
}

void CPageSiteSurveyDlg::OpenProfileEditorForBss() {
  CProfileEditorDlg* editor = ProfileEditor();
  if (editor == NULL || editor->m_pSecurityTab == NULL) return;
  editor->m_pSecurityTab->InProfileEditor = 1;
  editor->m_pSystemConfigTab->InitFromScanEntry();
  editor->m_pSecurityTab->InitFromBssEntryForProfile();
  // The profile editor's 802.1X tab starts out allowing MD5-Challenge, the connect-time
  // editor's does not; showing the tab works it out again from the Security tab.
  editor->m_p8021XTab->AllowMd5 = 1;
  editor->m_p8021XTab->ResetForNewBssProfile();
  OpenDrawerOnPane(kPaneProfileEditor);
}

void CPageSiteSurveyDlg::OpenSecurityEditor() {
  CSecurityEditorDlg* editor = SecurityEditor();
  if (editor == NULL || editor->m_pSecurityTab == NULL) return;
  editor->m_pSecurityTab->InProfileEditor = 0;
  editor->m_pSecurityTab->InitFromBssEntry();
  editor->m_p8021XTab->AllowMd5 = 0;
  editor->m_p8021XTab->ResetForConnect();
  OpenDrawerOnPane(kPaneSecurityEditor);
}

void CPageSiteSurveyDlg::ShowHiddenSsidPane() { OpenDrawerOnPane(kPaneHiddenSsid); }

// The network's profile, made current and applied; FALSE when there is none to apply.
BOOL CPageSiteSurveyDlg::ApplyProfileOfNetwork() {
  CProfileEditorDlg* editor = ProfileEditor();
  if (editor == NULL || editor->m_pSystemConfigTab == NULL) return FALSE;
  if (m_bSecured != 1) {
    OpenProfileEditorForBss();
    // A hidden network is stored under the name the user typed, not the empty one it
    // announces.
    if (m_bHiddenSsidConnect) {
      editor->m_pSystemConfigTab->Ssid =
          CString(reinterpret_cast<const char*>(m_HiddenSsid.Ssid),
                  static_cast<int>(std::min<ULONG>(m_HiddenSsid.SsidLength, sizeof m_HiddenSsid.Ssid)));
      editor->m_pSystemConfigTab->UpdateData(FALSE);
    }
    g_nEditorResult = 0;
    editor->OnOK();
    // Only a profile the editor really stored goes on to the connect.
    if (g_nEditorResult != 1) return FALSE;
  }
  g_bWscActive = 0;
  const CString name = editor->m_pSystemConfigTab->ProfileName;
  CString wsc;
  wsc.Format("%d", g_bWscActive);
  m_bLastConnectInfra = 0;
  m_bLastConnectAdhoc = 0;
  g_bProfileApplied = 1;
  // The station file takes the name, the flag and the profile's keys in one write; the
  // profile's "ActiveTime" stamp follows, so an interruption leaves at most the old stamp.
  ActivateProfileIni(g_strNetCfgInstanceId, name, wsc);
  ApplyCurrentConfig(0, 1, 0);
  StampProfileActiveTime(g_strNetCfgInstanceId, name);
  if (CSkylet2007Dlg* main = MainWindow()) {
    if (CPageProfileDlg* page = main->GetProfilePage()) page->RefreshProfileList();
  }
  ShowStatusView();
  return TRUE;
}

void CPageSiteSurveyDlg::ConnectSelected() {
  KillTimer(IDT_WAIT_EDITOR);
  if (m_pSelectedBss == NULL || g_pHideDlg == NULL) {
    EndPendingConnect();
    return;
  }
  if (m_pStationConfig == NULL) m_pStationConfig = AllocStationConfig();
  if (m_pStationConfig == NULL) return;
  // A secured hidden network has no stored profile: the security the user entered in the
  // security editor goes with the record, which connects by itself. Every other road makes
  // the network's profile current; that profile's record connects.
  const BOOL recordConnects = m_bHiddenSsidConnect && m_bSecured == 1;
  if (!recordConnects && !ApplyProfileOfNetwork()) {
    EndPendingConnect();
    return;
  }
  if (recordConnects) {
    // This connect is the user's own, not a WPS credential's: the flag goes off here as on
    // the other roads, or the next apply would abandon this network for the credentials.
    g_bWscActive = 0;
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC", "0");
  }
  const NDIS_WLAN_BSSID_EX entry = SelectedEntry();
  StationConfig* record = m_pStationConfig;
  if (!m_bHiddenSsidConnect) m_HiddenSsid = entry.Ssid;
  // The SSID first: a WPA-None key is derived over it.
  if (entry.InfrastructureMode == kInfrastructure && !m_bHiddenSsidConnect) {
    record->Ssid = entry.Ssid;
    memcpy(record->Bssid, entry.MacAddress, sizeof record->Bssid);
    record->UseBssid = 1;
  } else {
    record->Ssid = m_HiddenSsid;
    record->UseBssid = 0;
  }
  if (entry.Privacy != 0 || (m_nSecurityKind >= 1 && m_nSecurityKind <= 5)) FillRecordSecurity(entry);
  record->AuthMode = m_nAuthMode;
  record->Encryption = m_nEncryption;
  record->Valid = 1;
  m_bLastConnectInfra = record->UseBssid;
  m_bLastConnectAdhoc = !record->UseBssid;
  record->RadioSettingsPresent = 0;
  record->AcPowerCam = 0;
  record->PowerMode = 0;
  record->RtsThreshold = kDefaultRtsThreshold;
  record->FragThreshold = 0;
  record->Preamble = kAutoPreamble;
  record->InfrastructureMode = entry.InfrastructureMode;
  record->TxPower = 0;
  record->AdhocFrequencyKHz = entry.Configuration.DSConfig;
  record->ConnectThroughNativeWifi = recordConnects ? 1 : 0;
  CPageProfileDlg::ClearCurrentProfile();
  // The queue owns the record from here on.
  m_pStationConfig = NULL;
  if (g_pHideDlg->EnqueueAction(kActionStationConfig, record)) g_pHideDlg->ProcessActions();
  g_bProfileApplied = 0;
}

void CPageSiteSurveyDlg::FillRecordSecurity(const NDIS_WLAN_BSSID_EX& entry) {
  const _PROFILE_SECURITY_DATA& s = m_PendingSecurity;
  StationConfig* r = m_pStationConfig;
  const BOOL infrastructure = entry.InfrastructureMode == kInfrastructure;
  const UINT auth = s.AuthIndex;
  auto cipherToEncryption = [this, &s] {
    if (s.CipherIndex == 2) m_nEncryption = kEncryptionTkip;
    if (s.CipherIndex == 3) m_nEncryption = kEncryptionAes;
  };
  if (g_b8021xEnabled && ((infrastructure && (auth == kIdxWpa || auth == kIdxWpa2)) ||
                          ((auth == kIdxOpen || auth == kIdxShared) && s.Use8021X))) {
    const EapSettings& e = s.Eap;
    r->Use8021X = 1;
    r->EapMethod = e.EapMethod;
    r->InnerMethod = e.PeapInner;
    r->SessionResumption = e.SessionResumption;
    r->TtlsInner = e.TtlsInner;
    CopyText(r->Identity, e.Identity);
    CopyText(r->Password, e.Password);
    CopyText(r->TunnelIdentity, e.TunnelId);
    CopyText(r->TunnelPassword, e.TunnelPassword);
    r->PasswordMode = e.PasswordMode;
    r->UseClientCert = e.UseClientCert;
    r->UseSmartCard = s.UseSmartCard;
    if (e.UseClientCert) {
      r->ClientCertHashLength = std::min<ULONG>(s.ClientCertLength, sizeof s.ClientCert);
      memcpy(r->ClientCertHash, s.ClientCert, r->ClientCertHashLength);
    }
    r->UseServerCert = e.UseServerCert;
    if (e.UseServerCert) {
      r->IntermediateCert = e.IntermediateCert;
      r->NameRule = e.NameRule;
      CopyText(r->ServerName, e.ServerName);
      r->ServerCertHashLength = std::min<ULONG>(s.ServerCertLength, sizeof s.ServerCert);
      memcpy(r->ServerCertHash, s.ServerCert, r->ServerCertHashLength);
    }
    if (infrastructure && (auth == kIdxWpa || auth == kIdxWpa2)) {
      m_nAuthMode = auth == kIdxWpa ? kAuthWpa : kAuthWpa2;
      cipherToEncryption();
    }
    r->UsePac = e.UsePac;
    r->ProvisionMode = e.ProvisionMode;
    r->ProvisioningTunnel = e.FastInner;
    CopyText(r->PacFilePath, e.PacFilePath);
    // WPA and WPA2 are complete here; Open and Shared with 802.1X still carry their WEP
    // authentication, encryption and keys below.
    if (auth != kIdxOpen && auth != kIdxShared) return;
  }
  if (infrastructure && auth == kIdxLeap) {
    m_nAuthMode = kAuthOpen;
    m_nEncryption = s.LeapCipher == 1 ? kEncryptionTkip : s.LeapCipher == 2 ? kEncryptionAes : kEncryptionWep;
    r->LeapFlag = static_cast<BYTE>(m_bCckmEnabled ? 1 : 0);
    r->LeapEnabled = 1;
    CopyLeapText(r->LeapUser, &r->LeapUserLength, s.LeapUser);
    CopyLeapText(r->LeapPassword, &r->LeapPasswordLength, s.LeapPassword);
    CopyLeapText(r->LeapDomain, &r->LeapDomainLength, s.LeapDomain);
    return;
  }
  if ((infrastructure && (auth == kIdxWpaPsk || auth == kIdxWpa2Psk)) || (!infrastructure && auth == kIdxWpaNone)) {
    if (infrastructure) {
      m_nAuthMode = auth == kIdxWpa2Psk ? kAuthWpa2Psk : kAuthWpaPsk;
      r->PskLength = std::min<ULONG>(static_cast<ULONG>(s.Psk.GetLength()), sizeof r->Psk);
      memcpy(r->Psk, static_cast<LPCSTR>(s.Psk), r->PskLength);
    } else {
      m_nAuthMode = kAuthWpaNone;
      SetProfileWpaNoneKey(r, s.Psk);
    }
    cipherToEncryption();
    return;
  }
  if (auth == kIdxShared || (auth == kIdxOpen && s.CipherIndex == 1)) {
    m_nAuthMode = auth;
    m_nEncryption = s.CipherIndex < std::size(kCipherEncryption) ? kCipherEncryption[s.CipherIndex] : kEncryptionWep;
    for (int i = 0; i < kWepKeyCount; ++i) {
      const ULONG length = std::min<ULONG>(s.KeyLength[i], kWepKeyMaxBytes);
      if (length == 0) continue;
      BYTE* block = AllocKeyBlock(length);
      if (block == NULL) continue;
      const ULONG size = length + kKeyBlockOverhead;
      const ULONG index = static_cast<ULONG>(i) | (s.DefaultKeyIndex == static_cast<UINT>(i) ? 0x80000000u : 0u);
      memcpy(block, &size, 4);
      memcpy(block + 4, &index, 4);
      memcpy(block + 8, &length, 4);
      memset(block + 12, 0xFF, 6);
      memcpy(block + 32, s.Key[i], length);
      r->WepKey[i] = block;
      r->WepKeySize[i] = size;
    }
  }
}
