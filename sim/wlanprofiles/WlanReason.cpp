/*
 * Turns a numeric reason code back into its symbolic name through one constant table. The table
 * takes its numbers from the constants in the header, so a renumbered constant needs no change
 * here, while the name text is written out by hand. Lookup is a plain scan that keeps no state, so
 * it can be called at any time and from several threads at once.
 */
#include "sim/wlanprofiles/WlanReason.h"

namespace sim::wlanreason {
namespace {

// One table row. The view refers to a string literal, so the name stays valid for the whole run of
// the program and callers may keep it without copying.
struct Named {
  DWORD code;
  std::string_view name;
};

// Row order does not affect the result as long as no code appears twice; with a duplicate, the
// earlier row would win. A constant added to the header without a row here still compiles, but its
// name comes back empty. The bare group bases, such as kProfileBase, have no row because they are
// only the starting points for the sums.
constexpr Named kNames[] = {
    {kSuccess, "WLAN_REASON_CODE_SUCCESS"},
    {kUnknown, "WLAN_REASON_CODE_UNKNOWN"},
    {kInvalidProfileSchema, "WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA"},
    {kProfileMissing, "WLAN_REASON_CODE_PROFILE_MISSING"},
    {kInvalidProfileName, "WLAN_REASON_CODE_INVALID_PROFILE_NAME"},
    {kInvalidProfileType, "WLAN_REASON_CODE_INVALID_PROFILE_TYPE"},
    {kInvalidPhyType, "WLAN_REASON_CODE_INVALID_PHY_TYPE"},
    {kMsmSecurityMissing, "WLAN_REASON_CODE_MSM_SECURITY_MISSING"},
    {kIhvSecurityNotSupported, "WLAN_REASON_CODE_IHV_SECURITY_NOT_SUPPORTED"},
    {kIhvOuiMismatch, "WLAN_REASON_CODE_IHV_OUI_MISMATCH"},
    {kIhvOuiMissing, "WLAN_REASON_CODE_IHV_OUI_MISSING"},
    {kIhvSettingsMissing, "WLAN_REASON_CODE_IHV_SETTINGS_MISSING"},
    {kConflictSecurity, "WLAN_REASON_CODE_CONFLICT_SECURITY"},
    {kSecurityMissing, "WLAN_REASON_CODE_SECURITY_MISSING"},
    {kInvalidBssType, "WLAN_REASON_CODE_INVALID_BSS_TYPE"},
    {kInvalidAdhocConnectionMode, "WLAN_REASON_CODE_INVALID_ADHOC_CONNECTION_MODE"},
    {kNonBroadcastSetForAdhoc, "WLAN_REASON_CODE_NON_BROADCAST_SET_FOR_ADHOC"},
    {kAutoSwitchSetForAdhoc, "WLAN_REASON_CODE_AUTO_SWITCH_SET_FOR_ADHOC"},
    {kAutoSwitchSetForManualConnection, "WLAN_REASON_CODE_AUTO_SWITCH_SET_FOR_MANUAL_CONNECTION"},
    {kIhvSecurityOnexMissing, "WLAN_REASON_CODE_IHV_SECURITY_ONEX_MISSING"},
    {kProfileSsidInvalid, "WLAN_REASON_CODE_PROFILE_SSID_INVALID"},
    {kTooManySsid, "WLAN_REASON_CODE_TOO_MANY_SSID"},
    {kMsmSecProfileInvalidKeyIndex, "WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_KEY_INDEX"},
    {kMsmSecProfilePskPresent, "WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_PRESENT"},
    {kMsmSecProfileKeyLength, "WLAN_REASON_CODE_MSMSEC_PROFILE_KEY_LENGTH"},
    {kMsmSecProfilePskLength, "WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_LENGTH"},
    {kMsmSecProfileNoAuthCipherSpecified, "WLAN_REASON_CODE_MSMSEC_PROFILE_NO_AUTH_CIPHER_SPECIFIED"},
    {kMsmSecProfileTooManyAuthCipherSpecified,
     "WLAN_REASON_CODE_MSMSEC_PROFILE_TOO_MANY_AUTH_CIPHER_SPECIFIED"},
    {kMsmSecProfileDuplicateAuthCipher, "WLAN_REASON_CODE_MSMSEC_PROFILE_DUPLICATE_AUTH_CIPHER"},
    {kMsmSecProfileRawDataInvalid, "WLAN_REASON_CODE_MSMSEC_PROFILE_RAWDATA_INVALID"},
    {kMsmSecProfileInvalidAuthCipher, "WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_AUTH_CIPHER"},
    {kMsmSecProfileOnexDisabled, "WLAN_REASON_CODE_MSMSEC_PROFILE_ONEX_DISABLED"},
    {kMsmSecProfileOnexEnabled, "WLAN_REASON_CODE_MSMSEC_PROFILE_ONEX_ENABLED"},
    {kMsmSecProfileInvalidPmkCacheMode, "WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_PMKCACHE_MODE"},
    {kMsmSecProfileInvalidPreAuthMode, "WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_PREAUTH_MODE"},
    {kMsmSecProfilePreAuthOnlyEnabled, "WLAN_REASON_CODE_MSMSEC_PROFILE_PREAUTH_ONLY_ENABLED"},
    {kMsmSecProfilePassphraseChar, "WLAN_REASON_CODE_MSMSEC_PROFILE_PASSPHRASE_CHAR"},
    {kMsmSecProfileKeyMaterialChar, "WLAN_REASON_CODE_MSMSEC_PROFILE_KEYMATERIAL_CHAR"},
    {kMsmSecProfileWrongKeyType, "WLAN_REASON_CODE_MSMSEC_PROFILE_WRONG_KEYTYPE"},
    {kMsmSecProfileKeyUnmappedChar, "WLAN_REASON_CODE_MSMSEC_PROFILE_KEY_UNMAPPED_CHAR"},
    {kMsmSecProfileSafeMode, "WLAN_REASON_CODE_MSMSEC_PROFILE_SAFE_MODE"},
};

}  // namespace

// Compares the full number, not the group. For example 0x80001 is kProfileBase + 1 and gives
// WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA, while 0x80000 matches no row and gives an empty view.
std::string_view reasonCodeName(DWORD code) {
  for (const Named& n : kNames) {
    if (n.code == code) return n.name;
  }
  return {};
}

}  // namespace sim::wlanreason
