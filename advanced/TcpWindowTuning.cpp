/*
 * Reads and writes the tuning values, with OpenParameters as the one gate for both. It turns away
 * old systems and picks the registry view, so reader and writer work on the same key.
 */
#include "advanced/TcpWindowTuning.h"

#include "controller/CoreGlobals.h"

namespace {

constexpr int kWindows2000 = 7;
constexpr int kWindowsXp64 = 10;

struct TcpValue {
  const char* name;
  DWORD tuned;
};
constexpr TcpValue kTcpValues[] = {
    {"TCPWindowSize", 65536},
    {"SackOpts", 1},
    {"TcpMaxDupAcks", 2},
    {"Tcp1323Opts", 1},
};

// On TRUE the caller must close the key; on FALSE there is nothing to close.
BOOL OpenParameters(HKEY* key) {
  if (g_nOsVersionCode < kWindows2000) return FALSE;
  REGSAM access = KEY_ALL_ACCESS;
  // A 32-bit program on a 64-bit system would otherwise tune a view the stack never reads.
  if (g_nOsVersionCode >= kWindowsXp64 && g_bWow64) access |= KEY_WOW64_64KEY;
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, kTcpipParametersPath, 0, access, key) == ERROR_SUCCESS;
}

}  // namespace

BOOL IsTcpWindowTuningOn() {
  HKEY key = NULL;
  if (!OpenParameters(&key)) return FALSE;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  const LONG rc = RegQueryValueExA(key, kTcpValues[0].name, NULL, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // Neither number nor type is compared, so a DWORD window size set by another program also reads
  // as on.
  return rc == ERROR_SUCCESS ? TRUE : FALSE;
}

void WriteTcpWindowTuning(BOOL on) {
  HKEY key = NULL;
  if (!OpenParameters(&key)) return;
  for (const TcpValue& v : kTcpValues) {
    if (on) {
      RegSetValueExA(key, v.name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v.tuned), sizeof v.tuned);
    } else {
      RegDeleteValueA(key, v.name);
    }
  }
  RegCloseKey(key);
}
