// The driver's WLAN event, posted by the WMI sink.
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

void CHideDlg::OnWlanMessageEvent() {
  DWORD word = 0;
  ULONG returned = 0;
  if (!QueryOid(OID_VENDOR2_DRIVER_EVENT, &word, sizeof word, &returned)) word = 0;
  // The two oldest chip families have no such word.
  if (!g_bLegacyFamily) g_bWepError = (word & 1) != 0;
}
