/*
 * Keeps the WMM, power-save and direct-link switches in two places: as decimal strings in the
 * driver's registry key and as OIDs sent to the driver. The registry functions open and close the
 * key within one call. Nothing here ties the two sides together, so a choice that must be both
 * stored and applied takes a call to each.
 */
#include "advanced/WmmSettings.h"

#include <cstdlib>

#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

namespace {

constexpr int kSetAttempts = 3;

BOOL OpenDriverKey(REGSAM access, HKEY* key) {
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, access, key) == ERROR_SUCCESS;
}

void ReadFlag(HKEY key, LPCSTR name, BOOL* out) {
  char text[32] = {};
  // The last byte of the zeroed buffer stays out of reach, since a registry string may lack its
  // terminator and atoi needs one. A value over 31 bytes makes the query fail, and the caller's
  // own value stands.
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS) return;
  *out = std::atoi(text);
}

void WriteNumber(HKEY key, LPCSTR name, int value) {
  CString text;
  text.Format("%d", value);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(static_cast<LPCSTR>(text)),
                 static_cast<DWORD>(text.GetLength() + 1));
}

}  // namespace

BOOL ReadWmmRegistry(BOOL* powerSave, BOOL* directLink, BOOL* wmm) {
  HKEY key = NULL;
  if (!OpenDriverKey(KEY_ALL_ACCESS, &key)) return FALSE;
  ReadFlag(key, "WMMCapable", wmm);
  ReadFlag(key, "APSDCapable", powerSave);
  ReadFlag(key, "DLSCapable", directLink);
  RegCloseKey(key);
  return TRUE;
}

BOOL WriteWmmRegistry(BOOL applyPowerSave, BOOL applyDirectLink, BOOL applyWmm, BOOL powerSave, BOOL directLink,
                      BOOL wmm) {
  HKEY key = NULL;
  if (!OpenDriverKey(KEY_ALL_ACCESS, &key)) return FALSE;
  if (applyPowerSave) WriteNumber(key, "APSDCapable", powerSave);
  if (applyDirectLink) WriteNumber(key, "DLSCapable", directLink);
  if (applyWmm) WriteNumber(key, "WMMCapable", wmm);
  RegCloseKey(key);
  return TRUE;
}

BOOL WriteWmmValue(LPCSTR name, int value) {
  HKEY key = NULL;
  if (!OpenDriverKey(KEY_ALL_ACCESS, &key)) return FALSE;
  WriteNumber(key, name, value);
  RegCloseKey(key);
  return TRUE;
}

void SetWmmOids(BOOL applyFlags, BOOL applyDirectLink, BOOL applyWmm, ApsdFlags flags, BOOL directLink, BOOL wmm) {
  ULONG returned = 0;
  if (applyFlags) SetApsdFlags(flags);
  if (applyDirectLink) {
    // Four bytes here but one byte for WMM below: sizeof sends the width along, so changing either
    // type changes the request.
    DWORD on = directLink ? 1 : 0;
    SetOid(OID_VENDOR2_DLS_ENABLE_SET, &on, sizeof on, &returned, kSetAttempts);
  }
  if (applyWmm) {
    BYTE on = wmm ? 1 : 0;
    SetOid(OID_VENDOR2_WMM_SWITCH_SET, &on, sizeof on, &returned, kSetAttempts);
  }
}

BOOL QueryApsdFlags(ApsdFlags* flags) {
  ApsdFlags value = 0;
  ULONG returned = 0;
  // A short answer counts as none, so flags is written only from a complete word.
  if (!QueryOid(OID_VENDOR2_APSD_FLAGS, &value, sizeof value, &returned) || returned < sizeof value) return FALSE;
  *flags = value;
  return TRUE;
}

void SetApsdFlags(ApsdFlags flags) {
  ULONG returned = 0;
  SetOid(OID_VENDOR2_APSD_FLAGS_SET, &flags, sizeof flags, &returned, kSetAttempts);
}
