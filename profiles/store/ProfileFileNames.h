// The names of an adapter's profile INI files: folder, chip-family prefix, the adapter's
// interface GUID text and the kind suffix, concatenated with no separator and no extension.
#pragma once

#include "platform/afxcore/CString.h"
#include "platform/base/WinTypes.h"

enum ProfileFileKind {
  kProfileFileStation = 0,  // "_sta": section "Config", the active copy
  kProfileFileAp = 1,       // "_ap"
  kProfileFileProfiles = 2, // "_prof": one section per saved profile
  kProfileFileWps = 3,      // "_wsc": the WPS credentials
};

struct ProfileSuffixEntry {
  int kind;
  char suffix[12];
};

inline constexpr int kProfilePrefixCount = 9;
extern const char* const ProfilePrefixTable[kProfilePrefixCount];
inline constexpr int kProfileSuffixCount = 4;
extern const ProfileSuffixEntry ProfileSuffixTable[kProfileSuffixCount];

// The suffix of a kind; empty for a kind the table does not hold.
LPCSTR ProfileFileSuffix(int kind);
// The prefix of a family index; empty outside the table (the store is only used once
// discovery has set a family).
LPCSTR ProfileFilePrefix(int family);
// The file's full Windows path; alternateFolder 1 takes the program folder.
CString ProfileFilePath(LPCSTR adapterId, int kind, int alternateFolder = 0);
