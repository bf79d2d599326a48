// The adapter chip families: the row index selects the driver image names, the prefix of the
// per-adapter profile files and the family's features.
#pragma once

#include "platform/Platform.h"

enum DriverGeneration {
  kDriverGen98Me = 0,   // OS codes 3 to 6
  kDriverGen2000 = 1,   // 7
  kDriverGenXpLater = 2,  // 8, 9, 10, 12, 13
  kDriverGenVista32 = 3,  // 11
  kDriverGenVistaWow64 = 4,  // 11 under WOW64
  kDriverGenCount = 5,
};

struct ChipFamilyEntry {
  const char* szFamilyId;
  const char* szDriverImage[kDriverGenCount];
};

inline constexpr int kChipFamilyCount = 9;
extern const ChipFamilyEntry g_ChipFamilyTable[kChipFamilyCount];

// One built-in hardware id (compared on its first 21 characters, upper case).
struct BuiltinHardwareId {
  const char* szId;
  int nChipFamily;
};
extern const BuiltinHardwareId g_BuiltinUsbIds[];
extern const BuiltinHardwareId g_BuiltinPciIds[];
extern const int g_nBuiltinUsbIdCount;
extern const int g_nBuiltinPciIdCount;

// Program INI sections with extra hardware ids and the family each one adds to.
struct IniDeviceIdSection {
  const char* szSection;
  int nChipFamily;
};
inline constexpr int kIniDeviceIdSectionCount = 6;
extern const IniDeviceIdSection g_IniDeviceIdSections[kIniDeviceIdSectionCount];

inline constexpr int kHardwareIdCompareLength = 21;

BOOL IsLegacyFamily(int family);
BOOL Is11nFamily(int family);
int Get11nVariant(int family);
BOOL IsPciFamily(int family);
BOOL IsUsbFamily(int family);
// The driver image of the family for the running system, or NULL.
const char* DriverImageName(int family);
