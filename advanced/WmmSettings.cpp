#include "advanced/WmmSettings.h"

#include <cstdio>
#include <cstdlib>

#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

namespace {

constexpr int kSetRetries = 3;
constexpr DWORD kTextSize = 128;

void WriteDecimal(HKEY key, LPCSTR name, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
}

void ReadDecimal(HKEY key, LPCSTR name, int* out) {
  char text[kTextSize] = {0};
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  if (RegQueryValueExA(key, name, NULL, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS) {
    *out = std::atoi(text);
  }
}

void Set(ULONG oid, void* data, ULONG length) {
  ULONG returned = 0;
  SetOid(oid, data, length, &returned, kSetRetries);
}

}  // namespace

BOOL ReadWmmRegistry(int* powerSave, int* directLink, int* wmm) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  ReadDecimal(key, "WMMCapable", wmm);
  ReadDecimal(key, "APSDCapable", powerSave);
  ReadDecimal(key, "DLSCapable", directLink);
  RegCloseKey(key);
  return TRUE;
}

BOOL WriteWmmRegistry(BOOL applyPowerSave, BOOL applyDirectLink, BOOL applyWmm, int powerSave, int directLink,
                      int wmm) {
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, g_strDriverKeyPath, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return FALSE;
  if (applyPowerSave) WriteDecimal(key, "APSDCapable", powerSave);
  if (applyDirectLink) WriteDecimal(key, "DLSCapable", directLink);
  if (applyWmm) WriteDecimal(key, "WMMCapable", wmm);
  RegCloseKey(key);
  return TRUE;
}

void SetWmmOids(BOOL applyFlags, BOOL applyDirectLink, BOOL applyWmm, ApsdFlags flags, int directLink, int wmm) {
  if (applyFlags) Set(OID_VENDOR2_APSD_FLAGS_SET, &flags, sizeof flags);
  if (applyDirectLink) {
    DWORD on = directLink ? 1 : 0;
    Set(OID_VENDOR2_DLS_ENABLE_SET, &on, sizeof on);
  }
  if (applyWmm) {
    BYTE on = wmm ? 1 : 0;
    Set(OID_VENDOR2_WMM_SWITCH_SET, &on, sizeof on);
  }
}

BOOL QueryApsdFlags(ApsdFlags* flags) {
  ULONG returned = 0;
  ApsdFlags value = 0;
  if (!QueryOid(OID_VENDOR2_APSD_FLAGS, &value, sizeof value, &returned)) return FALSE;
  *flags = value;
  return TRUE;
}
