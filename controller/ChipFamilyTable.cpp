/*
 * Maps a chip family number to its driver file, its bus type and its feature tests. The family
 * number is the row index of g_ChipFamilyTable, and the hardware id lists, INI sections and tests
 * below repeat it as a literal, so reordering rows means changing them all. The 11n tests and the
 * driver choice also depend on g_nOsVersionCode, which must be set before they are called.
 */
#include "controller/ChipFamilyTable.h"

#include "controller/CoreGlobals.h"

// The driver files of each family, per Windows generation.
const ChipFamilyEntry g_ChipFamilyTable[kChipFamilyCount] = {
    {"KEVA1", {"kv1p98.sys", "kv1p2k.sys", "kv1pxp.sys", "kv1pv32.sys", "kv1pv64.sys"}},
    {"KEVA1U98", {"kv1u98.sys", "kv1u2k.sys", "kv1uxp.sys", "kv1uv32.sys", "kv1uv64.sys"}},
    {"KEVA4", {"kv4p98.sys", "kv4p2k.sys", "kv4pxp.sys", "kv4pv32.sys", "kv4pv64.sys"}},
    {"KEVA4U98", {"kv4u98.sys", "kv4u2k.sys", "kv4uxp.sys", "kv4uv32.sys", "kv4uv64.sys"}},
    {"KEVA2", {"kv2p98.sys", "kv2p2k.sys", "kv2pxp.sys", "kv2pv32.sys", "kv2pv64.sys"}},
    {"KEVA3", {"kv3u98.sys", "kv3u2k.sys", "kv3uxp.sys", "kv3uv32.sys", "kv3uv64.sys"}},
    {"KEVA5_A", {"kv5a98.sys", "kv5a2k.sys", "kv5axp.sys", "kv5av32.sys", "kv5av64.sys"}},
    {"KEVA5", {"kv5p98.sys", "kv5p2k.sys", "kv5pxp.sys", "kv5pv32.sys", "kv5pv64.sys"}},
    {"KEVA6", {"kv6u98.sys", "kv6u2k.sys", "kv6uxp.sys", "kv6uv32.sys", "kv6uv64.sys"}},
};

// The adapter's own USB vendor and product, and the maker's PCI card.
const BuiltinHardwareId g_BuiltinUsbIds[] = {{"USB\\VID_2F5A&PID_6B01", 8}};
const BuiltinHardwareId g_BuiltinPciIds[] = {{"PCI\\VEN_2F5A&DEV_7601", 7}};
// The header declares the id arrays without a size, so these counts must be kept equal to their
// entries.
const int g_nBuiltinUsbIdCount = 1;
const int g_nBuiltinPciIdCount = 1;

const IniDeviceIdSection g_IniDeviceIdSections[kIniDeviceIdSectionCount] = {
    {"KEVA1", 0}, {"KEVA1USB", 1}, {"KEVA2", 4}, {"KEVA3", 5}, {"KEVA5", 7}, {"KEVA6", 8},
};

BOOL IsLegacyFamily(int family) { return family == 0 || family == 1; }

BOOL Is11nFamily(int family) {
  return (family == 6 || family == 7 || family == 8) && g_nOsVersionCode >= 7;
}

int Get11nVariant(int family) {
  // The same OS limit as in Is11nFamily, so a nonzero variant goes with TRUE there.
  if (g_nOsVersionCode < 7) return 0;
  switch (family) {
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    default: return 0;
  }
}

// Families 2, 3 and 6 are in neither bus list, so both tests return FALSE for them.
BOOL IsPciFamily(int family) { return family == 0 || family == 4 || family == 7; }
BOOL IsUsbFamily(int family) { return family == 1 || family == 5 || family == 8; }

const char* DriverImageName(int family) {
  if (family < 0 || family >= kChipFamilyCount) return NULL;
  int generation;
  if (g_nOsVersionCode >= 3 && g_nOsVersionCode <= 6) generation = kDriverGen98Me;
  else if (g_nOsVersionCode == 7) generation = kDriverGen2000;
  else if (g_nOsVersionCode == 11) generation = g_bWow64 ? kDriverGenVistaWow64 : kDriverGenVista32;
  else if (g_nOsVersionCode >= 8) generation = kDriverGenXpLater;
  else return NULL;
  return g_ChipFamilyTable[family].szDriverImage[generation];
}
