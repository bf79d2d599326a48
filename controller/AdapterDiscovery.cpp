// Finding the adapter among the present network devices, the system's version and the
// user's rights.
#include "advanced/RegisterAccess.h"
#include "app/CSkylet2007.h"
#include "app/ProgramIni.h"
#include "controller/CHideDlg.h"
#include "controller/CardSelection.h"
#include "controller/ChipFamilyTable.h"
#include "controller/CoreGlobals.h"
#include "driver/DriverTransport.h"
#include "driver/OidCatalog.h"

namespace {

constexpr const char* kClassRootNt = "System\\CurrentControlSet\\Control\\Class";
constexpr const char* kClassRoot9x = "System\\CurrentControlSet\\Services\\Class";
constexpr DWORD kHardwareIdBufferSize = 256;
constexpr DWORD kInstanceIdBufferSize = 128;
constexpr DWORD kIniValueBufferSize = 64;
constexpr WORD kEepromWordHtGates = 0x36;

// Hardware ids are compared case-sensitively, so both device ids and INI ids pass through here
// first. The cast matters because toupper is undefined for negative char values.
void UpperCase(char* text) {
  for (; *text; ++text) *text = static_cast<char>(toupper(static_cast<unsigned char>(*text)));
}

BOOL ReadDeviceText(HDEVINFO devices, SP_DEVINFO_DATA* device, DWORD property, char* out,
                    DWORD size) {
  // Clearing the buffer first means that text left by an earlier read cannot show through. A
  // hardware id property is a list of strings, of which callers see the first, since their string
  // functions stop at its terminator.
  memset(out, 0, size);
  DWORD type = 0;
  // The last byte stays a terminator whatever the property holds.
  return SetupDiGetDeviceRegistryPropertyA(devices, device, property, &type,
                                           reinterpret_cast<BYTE*>(out), size - 1, NULL);
}

// Reads "NetCfgInstanceId" from the driver key named by the device's driver value.
BOOL ReadNetCfgInstanceId(HDEVINFO devices, SP_DEVINFO_DATA* device, char* out, DWORD size) {
  char driver[kHardwareIdBufferSize];
  if (!ReadDeviceText(devices, device, SPDRP_DRIVER, driver, sizeof driver)) return FALSE;
  CString path;
  // The root depends on g_nOsVersionCode, so DetectOsVersion has to run before this.
  path.Format("%s\\%s", g_nOsVersionCode >= 7 ? kClassRootNt : kClassRoot9x, driver);
  HKEY key = NULL;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  memset(out, 0, size);
  // One byte less than the buffer, because a registry string need not be stored with its
  // terminator.
  DWORD length = size - 1;
  DWORD type = 0;
  LONG rc = RegQueryValueExA(key, "NetCfgInstanceId", NULL, &type, reinterpret_cast<BYTE*>(out),
                             &length);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

BOOL DevicePathOpens(const char* path) {
  // Access 0 asks for neither reading nor writing; the open only shows whether the device answers
  // to this path.
  HANDLE device = CreateFileA(path, 0, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
  if (device == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(device);
  return TRUE;
}

// The family and the two bus flags are set together so that they agree.
void SetFamily(int family) {
  g_nChipFamily = family;
  g_bPciAdapter = IsPciFamily(family);
  g_bUsbAdapter = IsUsbFamily(family);
}

// A match also records the family through SetFamily. The USB table is searched before the PCI
// table and the first hit wins; its entries must be in upper case, as the id passed in is.
BOOL MatchBuiltinHardwareId(const char* id) {
  for (int i = 0; i < g_nBuiltinUsbIdCount; ++i) {
    if (strncmp(id, g_BuiltinUsbIds[i].szId, kHardwareIdCompareLength) == 0) {
      SetFamily(g_BuiltinUsbIds[i].nChipFamily);
      return TRUE;
    }
  }
  for (int i = 0; i < g_nBuiltinPciIdCount; ++i) {
    if (strncmp(id, g_BuiltinPciIds[i].szId, kHardwareIdCompareLength) == 0) {
      SetFamily(g_BuiltinPciIds[i].nChipFamily);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int CHideDlg::DetectOsVersion() {
  OSVERSIONINFOEXA info = {};
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  BOOL ok = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info));
  if (!ok) {
    // A system that does not know the extended structure refuses its size, so the call is repeated
    // with the smaller one. The product type then stays zero and does not count as a workstation.
    info = {};
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    ok = GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info));
  }
  int code = 0;
  if (ok) {
    BOOL workstation = info.wProductType == VER_NT_WORKSTATION;
    if (info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS && info.dwMajorVersion == 4) {
      // On this platform the high word of the build number repeats the version, so only the low
      // word is compared: 0x040A08AE gives 0x08AE, which is 2222, and so code 4.
      if (info.dwMinorVersion == 0) code = 2;
      else if (info.dwMinorVersion == 10) code = (info.dwBuildNumber & 0xFFFF) == 2222 ? 4 : 3;
      else if (info.dwMinorVersion == 90) code = 5;
    } else if (info.dwPlatformId == VER_PLATFORM_WIN32_NT) {
      // The NT codes rise with the version, which lets other methods test ranges: 5.0 and later
      // give 7 or more. Version 5.2 and those above 6 also depend on the product type. A version
      // that fits no case leaves 0.
      if (info.dwMajorVersion <= 4) code = 6;
      else if (info.dwMajorVersion == 5 && info.dwMinorVersion == 0) code = 7;
      else if (info.dwMajorVersion == 5 && info.dwMinorVersion == 1) code = 8;
      else if (info.dwMajorVersion == 5 && info.dwMinorVersion == 2) code = workstation ? 10 : 9;
      else if (info.dwMajorVersion == 6) code = 11;
      else code = workstation ? 12 : 13;
    }
  }
  g_nOsVersionCode = code;
  return code;
}

void CHideDlg::CheckAdminRights() {
  // Codes up to 6 count as administrator without a check, and so does 0, an undetermined version.
  // DetectOsVersion must have run before.
  if (g_nOsVersionCode <= 6) {
    g_bIsAdmin = TRUE;
    return;
  }
  // Set to FALSE beforehand, so that a failure in any step below leaves the user without
  // administrator rights.
  g_bIsAdmin = FALSE;
  SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
  PSID administrators = NULL;
  if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                                DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators)) {
    return;
  }
  HANDLE token = NULL;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    std::vector<BYTE> buffer(1024);
    DWORD needed = 0;
    BOOL ok = GetTokenInformation(token, TokenGroups, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), &needed);
    // The group list varies in length; if 1024 bytes are too few, the call reports the size it
    // needs and is made once more.
    if (!ok && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      buffer.resize(needed);
      ok = GetTokenInformation(token, TokenGroups, buffer.data(),
                               static_cast<DWORD>(buffer.size()), &needed);
    }
    if (ok) {
      const TOKEN_GROUPS* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
      // A filtered token lists Administrators as deny-only; that still counts.
      for (DWORD i = 0; i < groups->GroupCount; ++i) {
        if (EqualSid(groups->Groups[i].Sid, administrators)) {
          g_bIsAdmin = TRUE;
          break;
        }
      }
    }
    CloseHandle(token);
  }
  FreeSid(administrators);
}

// Counts the ids of all sections in one running total and stores them while there is room.
// Capacity 0 only counts, so a caller can learn the size, allocate, and call again: with three ids
// in the file, capacity 0 returns 3 and capacity 2 returns 2.
unsigned CHideDlg::LoadIniDeviceIds(unsigned capacity) {
  unsigned found = 0;
  for (const IniDeviceIdSection& section : g_IniDeviceIdSections) {
    for (int n = 1;; ++n) {
      char key[32];
      snprintf(key, sizeof key, "DeviceID_%d", n);
      char value[256];
      ReadProgramIni(section.szSection, key, "", value);
      // Cuts the value to 63 characters.
      value[kIniValueBufferSize - 1] = '\0';
      // A section ends at its first missing or empty number: with DeviceID_1, DeviceID_2 and
      // DeviceID_4 present, only two are found.
      if (value[0] == '\0') break;
      if (found < capacity && m_pIniDeviceIds != NULL) {
        UpperCase(value);
        IniDeviceId& entry = m_pIniDeviceIds[found];
        // Zeroed first, because the copy below brings no terminator with it.
        memset(entry.szId, 0, sizeof entry.szId);
        memcpy(entry.szId, value, strnlen(value, kHardwareIdCompareLength));
        entry.nChipFamily = section.nChipFamily;
      }
      ++found;
    }
  }
  return capacity == 0 ? found : std::min(found, capacity);
}

BOOL CHideDlg::MatchIniDeviceId(const char* id) {
  for (unsigned i = 0; i < m_nIniDeviceIdCount; ++i) {
    // The comparison stops at the limit or at a terminator. An INI id shorter than the limit
    // therefore has to equal the whole hardware id; it does not match as a prefix.
    if (strncmp(id, m_pIniDeviceIds[i].szId, kHardwareIdCompareLength) == 0) {
      SetFamily(m_pIniDeviceIds[i].nChipFamily);
      return TRUE;
    }
  }
  return FALSE;
}

// Collects the present network devices whose id is known and whose device path opens, lets
// SelectCard decide if there are several, then fills the adapter globals from the chosen one. The
// OS version code and the INI id list must be ready before the call.
BOOL CHideDlg::FindAdapter() {
  GUID classGuids[3];
  DWORD guidCount = 0;
  if (!SetupDiClassGuidsFromNameA("Net", classGuids, 3, &guidCount) || guidCount == 0) {
    return FALSE;
  }
  HDEVINFO devices = SetupDiGetClassDevsA(&classGuids[0], NULL, NULL, DIGCF_PRESENT);
  if (devices == INVALID_HANDLE_VALUE) return FALSE;

  // One INI id is enough to replace the built-in tables entirely; they are not searched as a
  // fallback.
  auto matches = [this](const char* id) {
    return m_nIniDeviceIdCount > 0 ? MatchIniDeviceId(id) : MatchBuiltinHardwareId(id);
  };

  CArray<int, int> candidates;
  SP_DEVINFO_DATA device = {};
  device.cbSize = sizeof device;
  for (DWORD index = 0; SetupDiEnumDeviceInfo(devices, index, &device); ++index) {
    char hardwareId[kHardwareIdBufferSize];
    if (!ReadDeviceText(devices, &device, SPDRP_HARDWAREID, hardwareId, sizeof hardwareId)) {
      continue;
    }
    UpperCase(hardwareId);
    // Clears what a match on an earlier device may have set.
    g_bUsbAdapter = FALSE;
    g_bPciAdapter = FALSE;
    if (!matches(hardwareId)) continue;
    char path[MAX_PATH];
    // Codes 4 and 5 name the device after its chip family, which the match just above has set; the
    // others use the instance id from the driver key.
    if (g_nOsVersionCode == 4 || g_nOsVersionCode == 5) {
      snprintf(path, sizeof path, "\\\\.\\%s", g_ChipFamilyTable[g_nChipFamily].szFamilyId);
    } else {
      char instanceId[kInstanceIdBufferSize];
      if (!ReadNetCfgInstanceId(devices, &device, instanceId, sizeof instanceId)) continue;
      snprintf(path, sizeof path, "\\\\.\\%s", instanceId);
    }
    // The enumeration index is kept rather than the device data, since the loop reuses one
    // structure.
    if (DevicePathOpens(path)) candidates.Add(static_cast<int>(index));
  }

  if (candidates.GetSize() == 0) {
    SetupDiDestroyDeviceInfoList(devices);
    return FALSE;
  }
  int chosen = candidates[0];
  if (candidates.GetSize() > 1) {
    // The busy flag is up for as long as the choice is being made.
    m_bBusy = TRUE;
    chosen = SelectCard(this, devices, candidates);
    m_bBusy = FALSE;
  }

  // The loop has moved this structure on to other devices, so the chosen one is fetched again by
  // its index.
  device = {};
  device.cbSize = sizeof device;
  BOOL ok = SetupDiEnumDeviceInfo(devices, static_cast<DWORD>(chosen), &device);
  char hardwareId[kHardwareIdBufferSize] = {0};
  if (ok) ok = ReadDeviceText(devices, &device, SPDRP_HARDWAREID, hardwareId, sizeof hardwareId);
  if (!ok) {
    SetupDiDestroyDeviceInfoList(devices);
    return FALSE;
  }
  UpperCase(hardwareId);
  // The friendly name is preferred; without one, the device description serves as the adapter
  // name.
  if (!ReadDeviceText(devices, &device, SPDRP_FRIENDLYNAME, g_szAdapterName,
                      sizeof g_szAdapterName)) {
    ReadDeviceText(devices, &device, SPDRP_DEVICEDESC, g_szAdapterName, sizeof g_szAdapterName);
  }
  InitNativeWifi();
  memset(g_szHardwareId, 0, sizeof g_szHardwareId);
  memcpy(g_szHardwareId, hardwareId, strnlen(hardwareId, kHardwareIdCompareLength));
  // Called for its effect: the loop left the family of the last matching device, which need not be
  // the chosen one. The family flags below depend on this.
  matches(hardwareId);
  g_bLegacyFamily = IsLegacyFamily(g_nChipFamily);
  g_b11nFamily = Is11nFamily(g_nChipFamily);
  g_n11nVariant = Get11nVariant(g_nChipFamily);

  if (g_nOsVersionCode >= 7) {
    char instanceId[kInstanceIdBufferSize];
    if (!ReadNetCfgInstanceId(devices, &device, instanceId, sizeof instanceId)) {
      SetupDiDestroyDeviceInfoList(devices);
      return FALSE;
    }
    snprintf(g_szDevicePath, sizeof g_szDevicePath, "\\\\.\\%s", instanceId);
    g_strNetCfgInstanceId = instanceId;
  } else if (g_nOsVersionCode == 4 || g_nOsVersionCode == 5) {
    snprintf(g_szDevicePath, sizeof g_szDevicePath, "\\\\.\\%s",
             g_ChipFamilyTable[g_nChipFamily].szFamilyId);
  }

  char driver[kHardwareIdBufferSize];
  ReadDeviceText(devices, &device, SPDRP_DRIVER, driver, sizeof driver);
  // Uses the same root and driver value as ReadNetCfgInstanceId, so both refer to the same key.
  g_strDriverKeyPath.Format("%s\\%s", g_nOsVersionCode >= 7 ? kClassRootNt : kClassRoot9x,
                            driver);
  SetupDiDestroyDeviceInfoList(devices);
  return TRUE;
}

BOOL CHideDlg::QueryABandSupport() {
  g_bABandSupported = m_NativeWifi.QueryABandSupport();
  return g_bABandSupported;
}

namespace {
// Word 0x36 of the adapter's EEPROM carries the 40 MHz gates in bits 8 and 9.
void ReadEepromGateBit(int bit, BOOL* out) {
  DWORD value = 0;
  QueryRegister(kRegisterEeprom, kEepromWordHtGates, &value);
  // A word of 0xFFFF leaves the caller's value untouched. Otherwise a clear bit means TRUE: with
  // 0x0200, bit 9 gives FALSE and bit 8 gives TRUE.
  if (value == 0xFFFF) return;
  *out = (value & (1u << bit)) == 0;
}
}  // namespace

// Returns TRUE even when the word gave no answer, so the caller must set *out to its default
// beforehand.
BOOL CHideDlg::ReadEepromBit9(BOOL* out) {
  ReadEepromGateBit(9, out);
  return TRUE;
}

// Follows the same rule as ReadEepromBit9, for the other gate.
BOOL CHideDlg::ReadEepromBit8(BOOL* out) {
  ReadEepromGateBit(8, out);
  return TRUE;
}
