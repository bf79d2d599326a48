// WLAN_REASON_CODE values the profile store reports, with their published numbers. They live
// in the sim's own namespace so that the platform's Native Wifi header can declare the same
// names as macros without a clash; the numbers are what crosses the seam.
#pragma once

#include <string_view>

#include "platform/base/WinTypes.h"

namespace sim::wlanreason {

// Group bases (L2 reason-code groups of 0x10000 each).
inline constexpr DWORD kSuccess = 0;
inline constexpr DWORD kUnknown = 0x10001;
inline constexpr DWORD kAcBase = 0x20000;
inline constexpr DWORD kMsmBase = 0x30000;
inline constexpr DWORD kMsmSecBase = 0x40000;
inline constexpr DWORD kProfileBase = 0x80000;

// Profile validation (WLAN_REASON_CODE_PROFILE_BASE + n).
inline constexpr DWORD kInvalidProfileSchema = kProfileBase + 1;
inline constexpr DWORD kProfileMissing = kProfileBase + 2;
inline constexpr DWORD kInvalidProfileName = kProfileBase + 3;
inline constexpr DWORD kInvalidProfileType = kProfileBase + 4;
inline constexpr DWORD kInvalidPhyType = kProfileBase + 5;
inline constexpr DWORD kMsmSecurityMissing = kProfileBase + 6;
inline constexpr DWORD kIhvSecurityNotSupported = kProfileBase + 7;
inline constexpr DWORD kIhvOuiMismatch = kProfileBase + 8;
inline constexpr DWORD kIhvOuiMissing = kProfileBase + 9;
inline constexpr DWORD kIhvSettingsMissing = kProfileBase + 10;
inline constexpr DWORD kConflictSecurity = kProfileBase + 11;
inline constexpr DWORD kSecurityMissing = kProfileBase + 12;
inline constexpr DWORD kInvalidBssType = kProfileBase + 13;
inline constexpr DWORD kInvalidAdhocConnectionMode = kProfileBase + 14;
inline constexpr DWORD kNonBroadcastSetForAdhoc = kProfileBase + 15;
inline constexpr DWORD kAutoSwitchSetForAdhoc = kProfileBase + 16;
inline constexpr DWORD kAutoSwitchSetForManualConnection = kProfileBase + 17;
inline constexpr DWORD kIhvSecurityOnexMissing = kProfileBase + 18;
inline constexpr DWORD kProfileSsidInvalid = kProfileBase + 19;
inline constexpr DWORD kTooManySsid = kProfileBase + 20;

// Security settings of a profile (WLAN_REASON_CODE_MSMSEC_BASE + n).
inline constexpr DWORD kMsmSecProfileInvalidKeyIndex = kMsmSecBase + 1;
inline constexpr DWORD kMsmSecProfilePskPresent = kMsmSecBase + 2;
inline constexpr DWORD kMsmSecProfileKeyLength = kMsmSecBase + 3;
inline constexpr DWORD kMsmSecProfilePskLength = kMsmSecBase + 4;
inline constexpr DWORD kMsmSecProfileNoAuthCipherSpecified = kMsmSecBase + 5;
inline constexpr DWORD kMsmSecProfileTooManyAuthCipherSpecified = kMsmSecBase + 6;
inline constexpr DWORD kMsmSecProfileDuplicateAuthCipher = kMsmSecBase + 7;
inline constexpr DWORD kMsmSecProfileRawDataInvalid = kMsmSecBase + 8;
inline constexpr DWORD kMsmSecProfileInvalidAuthCipher = kMsmSecBase + 9;
inline constexpr DWORD kMsmSecProfileOnexDisabled = kMsmSecBase + 10;
inline constexpr DWORD kMsmSecProfileOnexEnabled = kMsmSecBase + 11;
inline constexpr DWORD kMsmSecProfileInvalidPmkCacheMode = kMsmSecBase + 12;
inline constexpr DWORD kMsmSecProfileInvalidPreAuthMode = kMsmSecBase + 15;
inline constexpr DWORD kMsmSecProfilePreAuthOnlyEnabled = kMsmSecBase + 17;
inline constexpr DWORD kMsmSecProfilePassphraseChar = kMsmSecBase + 22;
inline constexpr DWORD kMsmSecProfileKeyMaterialChar = kMsmSecBase + 23;
inline constexpr DWORD kMsmSecProfileWrongKeyType = kMsmSecBase + 24;
inline constexpr DWORD kMsmSecProfileKeyUnmappedChar = kMsmSecBase + 29;
inline constexpr DWORD kMsmSecProfileSafeMode = kMsmSecBase + 32;  // FIPS mode where it is not allowed

// The symbolic name of a code ("WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA"), or empty when the
// store does not know it. For logs and test messages.
std::string_view reasonCodeName(DWORD code);

}  // namespace sim::wlanreason
