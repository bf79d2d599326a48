/*
 * Applies first-time driver settings and controls the Windows services that compete for the
 * adapter. The settings functions open the driver key, turn an installer choice or the region
 * globals into text values and close the key; two of them use a "RunOnce" value as the marker that
 * the work is done. The service functions go through the service manager and share the stop and
 * start helpers. SetWzcControlFlag combines both sides, stopping a running service around its
 * registry change.
 */
#include "controller/AdapterSetupExtras.h"

#include <cstdio>
#include <cstring>

#include "advanced/TransmitSettings.h"
#include "controller/AdapterPreparation.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"
#include "platform/svc/WinSvc.h"

namespace {

constexpr DWORD kTxBlockClearedWord = 24;
constexpr const char* kWlanService = "Wlansvc";
constexpr const char* kWzcService = "WZCSVC";
// Stopped in this order; the first and last are the ones set to demand start.
constexpr const char* kWirelessServices[] = {"Wlansvc", "odClientService", "WZCSVC"};

bool ValuePresent(HKEY key, LPCSTR name) {
  return RegQueryValueExA(key, name, NULL, NULL, NULL, NULL) == ERROR_SUCCESS;
}

void WriteNumberText(HKEY key, LPCSTR name, long value) {
  char text[16];
  snprintf(text, sizeof text, "%ld", value);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
}

// The installer's 0/1 choice, or fallback when it is missing or anything else.
DWORD InstallerChoice(LPCSTR name, DWORD fallback) {
  // A DWORD 0 or 1 is taken as it is; a DWORD 2, or the text "1", gives the fallback because the
  // range or the type does not match.
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kInstallerChoicesKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return fallback;
  DWORD value = fallback;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value || value > 1) return fallback;
  return value;
}

bool OpenDriverKeyForWriting(HKEY* key) {
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, key) == ERROR_SUCCESS;
}

bool ServiceRuns(SC_HANDLE service) {
  // Any state but stopped counts as running, the pending ones included; a status that cannot be
  // read counts as not running.
  SERVICE_STATUS status = {};
  return QueryServiceStatus(service, &status) && status.dwCurrentState != SERVICE_STOPPED;
}

bool SetStartType(SC_HANDLE service, DWORD startType) {
  return ChangeServiceConfigA(service, SERVICE_NO_CHANGE, startType, SERVICE_NO_CHANGE, NULL, NULL, NULL, NULL, NULL,
                              NULL, NULL) != FALSE;
}

// Stops the service when it runs; true when it does not run afterwards (or is not installed).
bool StopService(SC_HANDLE manager, LPCSTR name, bool setDemandStart) {
  SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS);
  // A service that is not installed needs no stopping and counts as success; any other open error,
  // such as denied access, is a failure.
  if (service == NULL) return GetLastError() == ERROR_SERVICE_DOES_NOT_EXIST;
  bool stopped = true;
  if (ServiceRuns(service)) {
    SERVICE_STATUS status = {};
    // There is no wait here: a service that answers with a pending stop is reported as not
    // stopped, though it may stop shortly after.
    stopped = ControlService(service, SERVICE_CONTROL_STOP, &status) && status.dwCurrentState == SERVICE_STOPPED;
  }
  if (setDemandStart) SetStartType(service, SERVICE_DEMAND_START);
  CloseServiceHandle(service);
  return stopped;
}

bool StartServiceAutomatic(SC_HANDLE manager, LPCSTR name) {
  SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS);
  if (service == NULL) return false;
  // The start type is set before the start, because Windows refuses to start a service that is
  // disabled.
  SetStartType(service, SERVICE_AUTO_START);
  const bool runs = ServiceRuns(service) || StartServiceA(service, 0, NULL) ||
                    GetLastError() == ERROR_SERVICE_ALREADY_RUNNING;
  CloseServiceHandle(service);
  return runs;
}

}  // namespace

BOOL WriteRunOnceInitConfigTool() {
  HKEY key = NULL;
  if (!OpenDriverKeyForWriting(&key)) return FALSE;
  if (!ValuePresent(key, "RunOnceInitConfigTool")) {
    WriteNumberText(key, "RunOnceInitConfigTool", static_cast<long>(InstallerChoice("ConfigToolSelect", 1)));
  }
  RegCloseKey(key);
  return TRUE;
}

BOOL WriteTxBurst() {
  HKEY key = NULL;
  if (!OpenDriverKeyForWriting(&key)) return FALSE;
  if (!ValuePresent(key, "RunOnceInitConfigTxBurst")) {
    const DWORD burst = InstallerChoice("ConfigTxBurstSelect", 0);
    WriteNumberText(key, "TXBurst", static_cast<long>(burst));
    // The marker is written after "TXBurst", so a run that ends between the two leaves no marker
    // and the next call does both again.
    WriteNumberText(key, "RunOnceInitConfigTxBurst", static_cast<long>(burst));
    memcpy(g_TxConfigBlock, &burst, sizeof burst);
    memset(g_TxConfigBlock + kTxBlockClearedWord, 0, sizeof(DWORD));
    ULONG written = 0;
    SetOid(OID_VENDOR2_TX_CONFIG_SET, g_TxConfigBlock, sizeof g_TxConfigBlock, &written, 3);
  }
  RegCloseKey(key);
  return TRUE;
}

BOOL WriteCountryRegionValues() {
  HKEY key = NULL;
  if (!OpenDriverKeyForWriting(&key)) return FALSE;
  if (g_bRegionEditable) WriteNumberText(key, "CountryRegion", g_nCountryRegion & 0x7F);
  // The A-band region sits in bits 8 to 14: for 0x0105 this writes "1", and the line above writes
  // "5". QueryCountryRegion has to have run first.
  if (g_bABandRegionEditable) WriteNumberText(key, "CountryRegionABand", (g_nCountryRegion >> 8) & 0x7F);
  RegCloseKey(key);
  return TRUE;
}

BOOL StopWirelessServices(BOOL setDemandStart) {
  SC_HANDLE manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
  if (manager == NULL) return FALSE;
  bool all = true;
  const size_t count = sizeof kWirelessServices / sizeof kWirelessServices[0];
  for (size_t i = 0; i < count; ++i) {
    const bool demand = setDemandStart && (i == 0 || i == count - 1);
    // StopService stands left of the &&, so a failure with one service does not keep the later
    // ones from being stopped.
    all = StopService(manager, kWirelessServices[i], demand) && all;
  }
  CloseServiceHandle(manager);
  return all ? TRUE : FALSE;
}

BOOL StartWlanService() {
  SC_HANDLE manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
  if (manager == NULL) return FALSE;
  const bool runs = StartServiceAutomatic(manager, kWlanService);
  CloseServiceHandle(manager);
  return runs ? TRUE : FALSE;
}

BOOL SetWzcControlFlag(BOOL set) {
  // The interface key is opened before any service is touched, so an adapter without one returns
  // FALSE with the service undisturbed.
  const CString path = CString(kWzcInterfacesKey) + g_strNetCfgInstanceId;
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  // The service reads the flag when it takes the adapter, so it must not run meanwhile; one
  // that was not running stays stopped afterwards.
  SC_HANDLE manager = OpenSCManagerA(NULL, NULL, SC_MANAGER_ALL_ACCESS);
  bool wasRunning = false;
  if (manager != NULL) {
    if (SC_HANDLE service = OpenServiceA(manager, kWzcService, SERVICE_QUERY_STATUS)) {
      wasRunning = ServiceRuns(service);
      CloseServiceHandle(service);
    }
    // The start type is left alone here, since the restart below sets it to automatic anyway.
    if (wasRunning) StopService(manager, kWzcService, false);
  }

  DWORD flags = 0;
  DWORD size = sizeof flags;
  DWORD type = 0;
  // A missing or wrongly typed value starts from 0; otherwise the other bits survive. Setting
  // turns 0x0001 into 0x8001, and clearing turns it back.
  if (RegQueryValueExA(key, "ControlFlags", NULL, &type, reinterpret_cast<BYTE*>(&flags), &size) != ERROR_SUCCESS ||
      type != REG_DWORD) {
    flags = 0;
  }
  flags = set ? (flags | kWzcControlFlagBit) : (flags & ~kWzcControlFlagBit);
  RegSetValueExA(key, "ControlFlags", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags), sizeof flags);
  RegCloseKey(key);

  if (manager != NULL) {
    if (wasRunning) StartServiceAutomatic(manager, kWzcService);
    CloseServiceHandle(manager);
  }
  return TRUE;
}
