// The end of a connect from the site survey: the record of the chosen network, queued on the
// controller, and the drawer with the editor that continues a secured connect.
#include <cstring>

#include "controller/CHideDlg.h"
#include "controller/StationConfig.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/ClearCurrentProfile.h"

namespace {
constexpr ULONG kDefaultRtsThreshold = 2347;
constexpr ULONG kAutoPreamble = 2;
constexpr ULONG kInfrastructure = 1;
}  // namespace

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

void CPageSiteSurveyDlg::OpenSecurityEditor() { OpenDrawerOnPane(kPaneSecurityEditor); }

// The record of the chosen network: its identity (by SSID alone for a hidden network or an
// ad hoc cell), the default radio fields, and the security the connect carries.
void CPageSiteSurveyDlg::ConnectSelected() {
  const NDIS_WLAN_BSSID_EX* entry = m_pSelectedBss;
  if (entry == NULL || g_pHideDlg == NULL) return;
  StationConfig* record = AllocStationConfig();
  if (record == NULL) return;
  record->AuthMode = kAuthOpen;
  record->Encryption = kEncryptionDisabled;
  record->Valid = 1;
  if (!m_bHiddenSsidConnect) memcpy(&m_HiddenSsid, &entry->Ssid, sizeof m_HiddenSsid);
  if (entry->InfrastructureMode == kInfrastructure && !m_bHiddenSsidConnect) {
    record->Ssid = entry->Ssid;
    memcpy(record->Bssid, entry->MacAddress, sizeof record->Bssid);
    record->UseBssid = 1;
  } else {
    record->Ssid = m_HiddenSsid;
    record->UseBssid = 0;
  }
  m_bLastConnectInfra = record->UseBssid;
  m_bLastConnectAdhoc = !record->UseBssid;
  record->RtsThreshold = kDefaultRtsThreshold;
  record->Preamble = kAutoPreamble;
  record->InfrastructureMode = entry->InfrastructureMode;
  record->AdhocFrequencyKHz = entry->Configuration.DSConfig;
  ClearCurrentProfile();
  if (g_pHideDlg->EnqueueAction(kActionStationConfig, record)) g_pHideDlg->ProcessActions();
}
