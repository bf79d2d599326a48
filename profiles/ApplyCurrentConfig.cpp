#include "profiles/ApplyCurrentConfig.h"

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "controller/WpsCredential.h"
#include "profiles/ProfileStationConfig.h"
#include "profiles/RadioSettings.h"
#include "profiles/WpsCredentialLoader.h"

BOOL g_bProfileApplied = FALSE;

namespace {

BOOL ControllerWindowExists() {
  return g_pHideDlg != NULL && ::IsWindow(g_pHideDlg->GetSafeHwnd());
}

// The stored credentials are the current configuration: the controller's WPS cycle connects
// with them, one after the other, and checks every 10 s that one of them held.
void StartWpsCredentialCycle() {
  g_bWpsRunning = TRUE;
  if (g_WpsCredentials.Count == 0) return;
  if (!ApplyWpsCredential()) return;
  if (ControllerWindowExists()) g_pHideDlg->SetTimer(IDT_WPS_VERIFY, kWpsVerifyMs, NULL);
}

}  // namespace

BOOL ApplyCurrentConfig(BOOL withRadioSettings, int, int skipWirelessModeSet) {
  g_bWscActive = FALSE;
  StationConfig* config = AllocStationConfig();
  if (config == NULL) return FALSE;
  LoadWpsCredentials();
  LoadRadioSettings(config, withRadioSettings, skipWirelessModeSet);
  g_bProfileApplied = FALSE;
  if (g_bWscActive) {
    // The record still goes to the queue, with its radio part only (Valid stays 0).
    StartWpsCredentialCycle();
  } else {
    g_bProfileApplied = TRUE;
    BuildStationConfigFromProfile(config);
  }
  config->ConnectThroughNativeWifi = g_bWscActive ? 0 : 1;

  if (g_pHideDlg == NULL) {
    FreeStationConfig(config);
    return FALSE;
  }
  if (g_pHideDlg->EnqueueAction(kActionStationConfig, config)) g_pHideDlg->ProcessActions();
  return TRUE;
}
