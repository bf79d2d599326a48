// APPLY on the Advanced page: the page's choices become driver-key values, TCP/IP parameters
// and driver requests, and a wireless-mode change takes the connection down and makes it again.
#include <cstdio>
#include <cstring>

#include "advanced/CPageAdvanceDlg.h"
#include "advanced/TcpWindowTuning.h"
#include "advanced/WmmSettings.h"
#include "controller/AdapterPreparation.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/DialogHelpers.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "nativewifi/CWlanConnector.h"
#include "platform/registry/Transaction.h"
#include "profiles/AllowedChannels.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"

namespace {

// Handed to SetOid as its last argument by each request sent through Set.
constexpr int kSetRetries = 3;

// Drops both SetOid's result and the returned byte count, so a request the driver refuses does not
// hold back the ones that follow it.
void Set(ULONG oid, void* data, ULONG length) {
  ULONG returned = 0;
  SetOid(oid, data, length, &returned, kSetRetries);
}

// Sixteen characters hold every 32-bit value: the longest, -2147483648, takes 11 and the
// terminator. The stored length counts that terminator, as REG_SZ data should.
BOOL WriteDecimal(HKEY key, LPCSTR name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                        static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS;
}

void WriteDword(HKEY key, LPCSTR name, DWORD value) {
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// NULL until the hidden dialog exists, so callers test the result before use.
CNativeWifi* NativeWifi() { return g_pHideDlg != NULL ? &g_pHideDlg->m_NativeWifi : NULL; }

// The pointer and the field behind it are read under one lock, so the configuration cannot be
// swapped between the null test and the read by code that takes the same lock.
BOOL ActiveConfigUsesBssid() {
  std::lock_guard<std::mutex> lock(g_ActiveConfigLock);
  return g_pActiveStationConfig != NULL && g_pActiveStationConfig->UseBssid == 1;
}

// The word starts at 0, and that is what goes out if the read leaves it alone. RestoreConnection
// calls this as well, after the new connection is asked for.
void SendStoredCcxWord() {
  DWORD word = 0;
  ReadCcx2Control(&word);
  SetCcxControlOid(1, word);
}

}  // namespace

// The steps depend on their order: the old connection is remembered and dropped, the new values
// are stored, the driver is set, and the reconnect comes last so that the association forms under
// the new settings.
void CPageAdvanceDlg::OnApply() {
  UpdateData(TRUE);
  SelectMcsFromCombo();
  // UpdateData's own result is not looked at. With -95 typed as threshold, DDX_Text stores it, the
  // range check then ends the exchange, and this test stops APPLY before anything changes.
  if (m_nNonServingLimit > 2000 || m_nRoamingThreshold < -90 || m_nRoamingThreshold > -60) return;

  const int bgSel = m_cbBgRegion.GetCurSel();
  const int aSel = m_cbARegion.GetCurSel();
  const int modeSel = m_cbMode.GetCurSel();
  g_nAdvCountrySel = m_cbCountry.GetCurSel();
  // Compared with the selections of page load or of the last APPLY, so pressing APPLY for another
  // setting keeps the connection up.
  if (bgSel != g_nAdvBgRegionSel || aSel != g_nAdvABandRegionSel || modeSel != g_nAdvModeSel) {
    // Must come before Disconnect, because it asks the live connection for its profile, type and
    // SSID.
    RememberConnection();
    if (CNativeWifi* wifi = NativeWifi()) wifi->Disconnect();
    CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
    CPageSiteSurveyDlg* survey = main != NULL ? main->GetSiteSurveyPage() : NULL;
    // SendMessage waits for the click's handler, so the rescan request has been handled before the
    // settings are saved.
    if (survey != NULL && survey->GetSafeHwnd() != NULL) {
      ::SendMessage(::GetDlgItem(survey->GetSafeHwnd(), IDC_SURVEY_RESCAN), BM_CLICK, 0, 0);
    }
    g_nAdvBgRegionSel = bgSel;
    g_nAdvABandRegionSel = aSel;
    g_nAdvModeSel = modeSel;
  }
  // SaveSettings and ApplyToDriver read the applied codes, so the pending ones from the country
  // choice must be moved over first.
  m_nAppliedBgRegion = m_nPendingBgRegion;
  m_nAppliedARegion = m_nPendingARegion;

  // Goes before ApplyToDriver, which takes the mode from the g_nWirelessMode set here.
  SaveSettings();
  ApplyToDriver();
  ForceWmmForHtModes();
  RestoreConnection();
  RefreshOpenSystemConfigTab();
}

// An open profile editor's General Config tab follows the new mode and channels.
void CPageAdvanceDlg::RefreshOpenSystemConfigTab() {
  // Any link from the hidden dialog down to the tab may be absent, and a tab that exists but is
  // not visible is left alone.
  CSkylet2007Dlg* main = g_pHideDlg != NULL ? g_pHideDlg->m_pMainDlg : NULL;
  CProfileEditorDlg* editor = main != NULL ? main->m_pProfileEditorPane : NULL;
  CPageSystemConfigDlg* tab = editor != NULL ? editor->m_pSystemConfigTab : NULL;
  if (tab == NULL || tab->GetSafeHwnd() == NULL || !tab->IsWindowVisible()) return;
  QueryAdhocWirelessMode(&tab->AdhocMode);
  tab->FillChannelCombo();
}

BOOL CPageAdvanceDlg::SaveSettings() {
  UpdateData(TRUE);
  SelectMcsFromCombo();

  // The TCP/IP values belong to the whole system: they change only when the user changes the
  // setting here, never because APPLY was pressed for something else.
  if (m_nTcpWindowTuning != m_nTcpWindowTuningAtLoad) {
    WriteTcpWindowTuning(m_nTcpWindowTuning ? TRUE : FALSE);
    // The new state becomes the baseline, so a second APPLY without a change does not write the
    // system values again.
    m_nTcpWindowTuningAtLoad = m_nTcpWindowTuning;
  }

  // No selection counts as entry 0, which is "Auto".
  const int txRate = m_cbTxRate.GetCurSel();
  m_nTxRateIndex = txRate == CB_ERR ? 0 : txRate;
  m_strWirelessMode = NormalizeWirelessModeName(m_strWirelessMode);
  // From here on the global holds the new mode, and both the driver requests and
  // ForceWmmForHtModes go by it.
  g_nWirelessMode = WirelessModeFromName(m_strWirelessMode);
  const int mode = g_nWirelessMode;
  if (mode == 1 || (mode == 2 && g_bABandSupported)) m_nBgProtection = 0;
  // An index beyond the mode's list falls back to "Auto". Mode 1 offers "Auto" and four rates, so
  // 5 becomes 0; mode 2 offers eight rates, so 9 becomes 0.
  if ((mode == 1 && m_nTxRateIndex > 4) || (g_bABandSupported && mode == 2 && m_nTxRateIndex > 8)) {
    m_nTxRateIndex = 0;
  }
  // BuildCcxWord receives the choices by address, and whatever it leaves in them goes back to the
  // page, so page and word describe the same state.
  CcxChoices ccx = CurrentCcxChoices();
  const DWORD ccxWord = BuildCcxWord(&ccx);
  TakeCcxChoices(ccx);

  // The driver-key values land together: a run killed half way leaves the old set, never a
  // new region beside an old country index.
  HANDLE transaction = CreateTransaction(NULL, NULL, 0, 0, 0, 0, NULL);
  if (transaction == INVALID_HANDLE_VALUE) return FALSE;
  HKEY key = NULL;
  // Writes made through this handle belong to the transaction, and other readers do not see them
  // before the commit.
  if (RegOpenKeyTransactedA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key, transaction, NULL) !=
      ERROR_SUCCESS) {
    CloseHandle(transaction);
    return FALSE;
  }
  if (!WriteDecimal(key, "ShowAuthStatus", m_nShowAuthStatus)) m_nShowAuthStatus = 0;
  WriteDecimal(key, "WirelessMode", mode);
  WriteDecimal(key, "TXBurst", m_nTxBurst);
  WriteDecimal(key, "BGProtection", m_nBgProtection);
  // A region the user may not edit is not written, so the page does not put its own copy over the
  // value in the key.
  if (g_bRegionEditable) WriteDecimal(key, "CountryRegion", m_nAppliedBgRegion);
  if (g_bABandRegionEditable) WriteDecimal(key, "CountryRegionABand", m_nAppliedARegion);
  if (g_bRegionEditable || g_bABandRegionEditable) WriteDecimal(key, "CountryIndex", g_nAdvCountrySel);
  int adhocMode = 0;
  if (MapWirelessModeIndex(mode, &adhocMode)) WriteDecimal(key, "AdhocOfdm", adhocMode);
  WriteDecimal(key, "TransRate", m_nTxRateIndex);
  WriteDword(key, "CCX2Control", ccxWord);
  if (g_b11nFamily) {
    const DWORD setting = PackTransmitSetting(mode, CurrentHtChoices());
    WriteDword(key, "TransmitSetting", setting);
    g_TransmitSetting = setting;
  }
  // A failed commit stores none of the values above, and the caller gets FALSE.
  const BOOL committed = CommitTransaction(transaction);
  RegCloseKey(key);
  CloseHandle(transaction);
  return committed;
}

// Sends the members and g_nWirelessMode to the driver, so SaveSettings must have run first.
void CPageAdvanceDlg::ApplyToDriver() {
  UpdateData(TRUE);
  SelectMcsFromCombo();
  CcxChoices ccx = CurrentCcxChoices();
  DWORD ccxWord = BuildCcxWord(&ccx);
  const int mode = g_nWirelessMode;

  DWORD modeWord = static_cast<DWORD>(mode);
  Set(OID_VENDOR_WIRELESS_MODE, &modeWord, sizeof modeWord);

  // Records the driver fills are changed only from what it reported; when it did not answer,
  // a record made up of zeros would overwrite its other fields.
  ULONG returned = 0;
  if (g_b11nFamily) {
    HtPhyModeRecord record = {};
    if (QueryOid(OID_VENDOR_HT_PHY_MODE, &record, sizeof record, &returned)) {
      FillHtPhyModeRecord(&record, mode, CurrentHtChoices());
      Set(OID_VENDOR_HT_PHY_MODE, &record, sizeof record);
    }
  }
  SendStoredCcxWord();

  BYTE block[32] = {0};
  if (QueryOid(OID_VENDOR2_TX_CONFIG, block, sizeof block, &returned)) {
    // The copy is taken before the edits, so the comparison below can tell whether any of the four
    // words really changed. An unchanged block is not sent, and g_TxConfigBlock then stays as it
    // was.
    BYTE reported[32];
    std::memcpy(reported, block, sizeof block);
    int adhocMode = 0;
    MapWirelessModeIndex(mode, &adhocMode);
    SetTxBlockWord(block, kTxWordBurst, static_cast<DWORD>(m_nTxBurst));
    SetTxBlockWord(block, kTxWordBgProtection, static_cast<DWORD>(m_nBgProtection));
    SetTxBlockWord(block, kTxWordAdhocMode, static_cast<DWORD>(adhocMode));
    SetTxBlockWord(block, kTxWordCleared, 0);
    if (std::memcmp(block, reported, sizeof block) != 0) {
      Set(OID_VENDOR2_TX_CONFIG_SET, block, sizeof block);
      std::memcpy(g_TxConfigBlock, block, sizeof block);
    }
  }

  if (g_bRegionEditable || g_bABandRegionEditable) {
    // The 5 GHz code fills the bits from 8 up and the 2.4 GHz code the low byte: codes 7 and 5
    // give 0x0705. LoadSettings takes g_nCountryRegion apart the same way.
    DWORD region = static_cast<DWORD>((m_nAppliedARegion << 8) | m_nAppliedBgRegion);
    Set(OID_VENDOR_COUNTRY_REGION, &region, sizeof region);
    CheckChannelForRegion();
  }

  // The rate index counts within the mode's own list, so it means nothing to the driver without
  // the mode beside it.
  std::array<BYTE, 8> desired = DesiredRatesForTxRate(mode, m_nTxRateIndex, McsFromText(m_strMcs));
  Set(OID_802_11_DESIRED_RATES_CODE, desired.data(), static_cast<ULONG>(desired.size()));
  // HT modes skip this request and leave the supported rates as the driver has them.
  if (!IsHtWirelessMode(mode)) {
    SupportedRateSets sets = SupportedRateSetsForMode(mode);
    Set(OID_VENDOR2_SUPPORTED_RATES_SET, sets.bytes, sizeof sets.bytes);
  }
  // Sends the word built from the page, whereas the earlier call sent the stored one. The first
  // argument is 0 while the active configuration is tied to a BSSID.
  SetCcxControlOid(ActiveConfigUsesBssid() ? 0 : 1, ccxWord);
}

// 802.11n depends on WMM, so an HT mode switches it on in the registry and in the driver. The
// other modes leave the WMM setting alone.
void CPageAdvanceDlg::ForceWmmForHtModes() {
  if (!IsHtWirelessMode(g_nWirelessMode)) return;
  ApsdFlags flags = 0;
  const BOOL haveFlags = QueryApsdFlags(&flags);
  // Drops all but the kept bits. haveFlags goes along to SetWmmOids, so that it can tell reported
  // flags from the 0 set above.
  flags &= kApsdKeptBits;
  WriteWmmRegistry(TRUE, TRUE, TRUE, 0, 0, 1);
  SetWmmOids(haveFlags, TRUE, TRUE, flags, 0, 1);
}

// The flag is cleared first and set last, so every early return leaves RestoreConnection with
// nothing to do.
void CPageAdvanceDlg::RememberConnection() {
  m_bRemembered = FALSE;
  CNativeWifi* wifi = NativeWifi();
  BOOL connected = FALSE;
  if (wifi == NULL || !wifi->IsConnected(&connected) || !connected) return;
  int mode = -1;
  if (wifi->GetConnectionMode(&mode) != ERROR_SUCCESS) return;
  // These two modes rest on a saved profile that can be named again; discovery and
  // temporary-profile connections are not restored.
  if (mode != wlan_connection_mode_profile && mode != wlan_connection_mode_auto) return;
  // The whole name: a profile is reconnected by it, and a cut name finds no profile.
  if (wifi->GetConnectionProfileName(m_szRememberedProfile) != ERROR_SUCCESS) return;
  m_nRememberedMode = mode;
  // Infrastructure is the type to fall back on if the query below does not fill it in.
  m_nRememberedBssType = 1;
  wifi->GetConnectionBssType(&m_nRememberedBssType);
  wifi->GetCurrentSsid(&m_RememberedSsid);
  m_bRemembered = TRUE;
}

void CPageAdvanceDlg::RestoreConnection() {
  if (!m_bRemembered || g_pHideDlg == NULL) return;
  // Cleared before the attempt, so one remembered connection is restored at most once.
  m_bRemembered = FALSE;
  CWlanConnector* connector = g_pHideDlg->m_NativeWifi.Connector();
  if (connector == NULL) return;
  const BOOL join = g_pHideDlg->IsAdhocSsidInBssList(m_RememberedSsid.SsidLength, m_RememberedSsid.Ssid);
  // SSID and BSSID list stay empty because the profile alone names the network. The mode passed is
  // the profile mode even when the old connection was an automatic one.
  NDIS_802_11_SSID noSsid = {};
  DOT11_BSSID_LIST noBssids = {};
  connector->Connect(m_szRememberedProfile, NULL, static_cast<DOT11_BSS_TYPE>(m_nRememberedBssType), noSsid,
                     wlan_connection_mode_profile, noBssids, FALSE, FALSE, join);
  SendStoredCcxWord();
}
