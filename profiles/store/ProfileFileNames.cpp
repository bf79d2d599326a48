/*
 * Builds a profile file's path from the bound store's folder and chip family, the adapter text and
 * two tables. A piece that is null or not in its table adds nothing, so a caller sees it only in
 * the shorter path.
 */
#include "profiles/store/ProfileFileNames.h"

#include "profiles/store/ProfileStoreContext.h"

// Index = chip family. Rows 6 and 7 share their files: the two parts of that family keep
// their profiles together.
const char* const ProfilePrefixTable[kProfilePrefixCount] = {
    "KEVA1PCI_", "KEVA1USB_", "KEVA4PCI_", "KEVA4USB_", "KEVA2_",
    "KEVA3_",    "KEVA5_",    "KEVA5_",    "KEVA6_",
};

// Searched by kind, not indexed by it, so the order of the rows is free.
const ProfileSuffixEntry ProfileSuffixTable[kProfileSuffixCount] = {
    {kProfileFileStation, "_sta"},
    {kProfileFileAp, "_ap"},
    {kProfileFileProfiles, "_prof"},
    {kProfileFileWps, "_wsc"},
};

LPCSTR ProfileFileSuffix(int kind) {
  for (const ProfileSuffixEntry& entry : ProfileSuffixTable) {
    if (entry.kind == kind) return entry.suffix;
  }
  return "";
}

LPCSTR ProfileFilePrefix(int family) {
  if (family < 0 || family >= kProfilePrefixCount) return "";
  return ProfilePrefixTable[family];
}

CString ProfileFilePath(LPCSTR adapterId, int kind, int alternateFolder) {
  const ProfileStoreContext& context = BoundProfileStore();
  const CString* folder = alternateFolder == 1 ? context.programFolder : context.settingsFolder;
  CString path = folder != nullptr ? *folder : CString();
  // An unset family becomes -1, which the range check turns into an empty prefix. Family 4,
  // adapter "{A}" and kind 2 append "KEVA2_{A}_prof".
  path += ProfileFilePrefix(context.chipFamily != nullptr ? *context.chipFamily : -1);
  path += adapterId != nullptr ? adapterId : "";
  path += ProfileFileSuffix(kind);
  return path;
}
