// The keys of a station profile, in the order in which a section is blanked and copied (and
// so the order of the keys in a section that was blanked before it was written).
#pragma once

#include "platform/base/WinTypes.h"

inline constexpr int kProfileKeyCount = 54;
extern const char* const ProfileKeyTable[kProfileKeyCount];

// Keys whose values are kept in protected form, in profiles and in the WPS file.
inline constexpr int kProfileSecretKeyCount = 10;
extern const char* const ProfileSecretKeys[kProfileSecretKeyCount];

BOOL IsProfileSecretKey(LPCSTR key);
