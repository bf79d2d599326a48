// The controller's watch for a WPS run started at the adapter's own push button: noticing the
// start, polling the run's status, and, once the driver has credentials, saving them and
// applying them one after the other until one connects. The WPS page stops these timers
// while it runs the watch itself.
#include <algorithm>
#include <iterator>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

WpsCredentialTable g_WpsCredentials = {};
BYTE g_WpsBssid[6] = {0};
BOOL g_bWscActive = FALSE;
int g_nWpsCredentialIndex = 0;
int g_nWpsNextCredential = 0;
int g_nWpsConfigMode = 0;
ULONG g_nWpsPinCode = 0;

namespace {

constexpr DWORD kWpsStatusCodeMask = 0x0FFFFFFF;
constexpr DWORD kWpsStatusNotUsed = 0;
constexpr DWORD kWpsStatusConfigured = 15;

// Codes after which the driver's run goes no further. The two push-button outcomes (too many
// and no access point in push-button mode) end a push-button run as surely as the others;
// without them the poll would go on five times a second until the next push.
constexpr DWORD kWpsFinalFailures[] = {0x101, 0x102, 0x104, 0x105, 0x106, 0x201, 0x202, 0x203, 0x204};

bool IsFinalFailure(DWORD code) {
  return std::find(std::begin(kWpsFinalFailures), std::end(kWpsFinalFailures), code) != std::end(kWpsFinalFailures);
}

}  // namespace

BOOL TakeWpsRunCredentials(const WpsCredentialTable* read) {
  if (read != NULL) g_WpsCredentials = *read;
  ClampWpsCredentials(&g_WpsCredentials);
  // The station file must not say that WPS credentials are current when none can be applied,
  // or every later apply would look for them instead of applying the user's profile.
  const BOOL usable = AnyUsableWpsCredential(g_WpsCredentials);
  if (!usable) g_bWscActive = FALSE;
  SaveWpsCredentials(1);
  return usable;
}

void CHideDlg::OnWpsStartTimer() {
  DWORD started = 0;
  ULONG returned = 0;
  if (QueryOid(OID_VENDOR_WPS_STARTED_AT_ADAPTER, &started, sizeof started, &returned) != TRUE) return;
  if (started == 0) return;
  g_bWscActive = TRUE;
  g_bWpsRunning = TRUE;
  KillTimer(IDT_WPS_VERIFY);
  KillTimer(IDT_WPS_STATUS);
  SetTimer(IDT_WPS_STATUS, kWpsStatusMs, NULL);
}

void CHideDlg::OnWpsStatusTimer() {
  DWORD word = 0;
  ULONG returned = 0;
  if (QueryOid(OID_VENDOR_WPS_STATUS, &word, sizeof word, &returned) != TRUE) return;
  const DWORD code = word & kWpsStatusCodeMask;
  if (code == kWpsStatusConfigured) {
    KillTimer(IDT_WPS_VERIFY);
    KillTimer(IDT_WPS_STATUS);
    WpsCredentialTable table = {};
    const BOOL read = QueryOid(OID_VENDOR_WPS_CREDENTIALS, &table, sizeof table, &returned) == TRUE;
    const BOOL usable = TakeWpsRunCredentials(read ? &table : NULL);
    SaveWscFlag();
    if (usable) {
      g_nWpsCredentialIndex = 0;
      g_nWpsNextCredential = 0;
      if (ApplyWpsCredential()) SetTimer(IDT_WPS_VERIFY, kWpsVerifyMs, NULL);
    }
  } else if (code == kWpsStatusNotUsed) {
    KillTimer(IDT_WPS_STATUS);
  } else if (IsFinalFailure(code)) {
    KillTimer(IDT_WPS_VERIFY);
    KillTimer(IDT_WPS_STATUS);
  }
}

void CHideDlg::OnWpsVerifyTimer() {
  if (!(g_bWscActive && g_bWpsRunning && WpsCredentialCount(g_WpsCredentials) > 0)) {
    KillTimer(IDT_WPS_VERIFY);
    return;
  }
  if (IsConnectedToWpsCredential() || !ApplyWpsCredential()) KillTimer(IDT_WPS_VERIFY);
}
