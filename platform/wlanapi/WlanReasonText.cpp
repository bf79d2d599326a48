// WlanReasonCodeToString: the text of each reason code the service reports.
#include <cwchar>

#include "platform/wlanapi/WlanApi.h"

namespace {

// One row of the lookup table. The text points at a string literal, so a row owns nothing and
// stays valid as long as the program runs.
struct ReasonText {
  DWORD code;
  const wchar_t* text;
};

// Rows are found by comparing codes, not by position, so they need no order and the codes may have
// gaps. A code without a row still gets a text, the numbered fallback in WlanReasonCodeToString.
// Keep the codes distinct, because of two rows with the same code the later one would win. A text
// may be longer than a caller's buffer, since the copy cuts it to fit.
constexpr ReasonText kTexts[] = {
    {WLAN_REASON_CODE_SUCCESS, L"The operation succeeded."},
    {WLAN_REASON_CODE_UNKNOWN, L"The reason for the failure is unknown."},
    {WLAN_REASON_CODE_NETWORK_NOT_COMPATIBLE, L"The network is not compatible."},
    {WLAN_REASON_CODE_PROFILE_NOT_COMPATIBLE, L"The profile is not compatible."},
    {WLAN_REASON_CODE_NO_AUTO_CONNECTION, L"The profile does not connect automatically."},
    {WLAN_REASON_CODE_NOT_VISIBLE, L"The network is not visible."},
    {WLAN_REASON_CODE_GP_DENIED, L"The network is blocked by group policy."},
    {WLAN_REASON_CODE_USER_DENIED, L"The network is blocked by the user."},
    {WLAN_REASON_CODE_BSS_TYPE_NOT_ALLOWED, L"The BSS type is not allowed on this adapter."},
    {WLAN_REASON_CODE_IN_FAILED_LIST, L"The network is in the failed list."},
    {WLAN_REASON_CODE_IN_BLOCKED_LIST, L"The network is in the blocked list."},
    {WLAN_REASON_CODE_SSID_LIST_TOO_LONG, L"The SSID list is longer than the adapter supports."},
    {WLAN_REASON_CODE_CONNECT_CALL_FAIL, L"The connect call to the media-specific module failed."},
    {WLAN_REASON_CODE_SCAN_CALL_FAIL, L"The scan call to the media-specific module failed."},
    {WLAN_REASON_CODE_NETWORK_NOT_AVAILABLE, L"The network is not available."},
    {WLAN_REASON_CODE_PROFILE_CHANGED_OR_DELETED, L"The profile was changed or deleted before the connection was made."},
    {WLAN_REASON_CODE_KEY_MISMATCH, L"The key does not match the network's key."},
    {WLAN_REASON_CODE_USER_NOT_RESPOND, L"The user did not respond."},
    {WLAN_REASON_CODE_UNSUPPORTED_SECURITY_SET_BY_OS, L"The security settings are not supported by the operating system."},
    {WLAN_REASON_CODE_UNSUPPORTED_SECURITY_SET, L"The security settings are not supported."},
    {WLAN_REASON_CODE_BSS_TYPE_UNMATCH, L"The BSS type does not match."},
    {WLAN_REASON_CODE_PHY_TYPE_UNMATCH, L"The PHY type does not match."},
    {WLAN_REASON_CODE_DATARATE_UNMATCH, L"The data rates do not match."},
    {WLAN_REASON_CODE_USER_CANCELLED, L"The user cancelled the operation."},
    {WLAN_REASON_CODE_ASSOCIATION_FAILURE, L"The association failed."},
    {WLAN_REASON_CODE_ASSOCIATION_TIMEOUT, L"The association timed out."},
    {WLAN_REASON_CODE_PRE_SECURITY_FAILURE, L"The security setup before the association failed."},
    {WLAN_REASON_CODE_START_SECURITY_FAILURE, L"The security could not be started."},
    {WLAN_REASON_CODE_SECURITY_FAILURE, L"The security negotiation failed."},
    {WLAN_REASON_CODE_SECURITY_TIMEOUT, L"The security negotiation timed out."},
    {WLAN_REASON_CODE_ROAMING_FAILURE, L"Roaming failed."},
    {WLAN_REASON_CODE_ROAMING_SECURITY_FAILURE, L"The security negotiation failed while roaming."},
    {WLAN_REASON_CODE_ADHOC_SECURITY_FAILURE, L"The ad hoc security negotiation failed."},
    {WLAN_REASON_CODE_DRIVER_DISCONNECTED, L"The driver disconnected."},
    {WLAN_REASON_CODE_DRIVER_OPERATION_FAILURE, L"A driver operation failed."},
    {WLAN_REASON_CODE_INTERNAL_FAILURE, L"An internal error occurred."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_KEY_INDEX, L"The key index in the profile is not valid."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_PRESENT, L"The profile carries a pre-shared key where none may be."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_KEY_LENGTH, L"The key length in the profile is not valid."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_LENGTH, L"The pre-shared key length in the profile is not valid."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_NO_AUTH_CIPHER_SPECIFIED, L"The profile names no authentication and cipher."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_TOO_MANY_AUTH_CIPHER_SPECIFIED, L"The profile names too many authentication and cipher pairs."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_DUPLICATE_AUTH_CIPHER, L"The profile names an authentication and cipher pair twice."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_RAWDATA_INVALID, L"The security data of the profile are not valid."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_AUTH_CIPHER, L"The authentication and cipher pair is not valid."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_ONEX_DISABLED, L"802.1X must be enabled for these security settings."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_ONEX_ENABLED, L"802.1X must be disabled for these security settings."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_PASSPHRASE_CHAR, L"The passphrase contains a character that is not allowed."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_KEYMATERIAL_CHAR, L"The key material contains a character that is not allowed."},
    {WLAN_REASON_CODE_MSMSEC_PROFILE_WRONG_KEYTYPE, L"The key type does not fit the security settings."},
    {WLAN_REASON_CODE_MSMSEC_PSK_MISMATCH_SUSPECTED, L"The pre-shared key may not match the network's."},
    {WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA, L"The profile does not follow the profile schema."},
    {WLAN_REASON_CODE_PROFILE_MISSING, L"The profile is missing."},
    {WLAN_REASON_CODE_INVALID_PROFILE_NAME, L"The profile name is not valid."},
    {WLAN_REASON_CODE_INVALID_PROFILE_TYPE, L"The profile type is not valid."},
    {WLAN_REASON_CODE_INVALID_PHY_TYPE, L"The PHY type in the profile is not valid."},
    {WLAN_REASON_CODE_MSM_SECURITY_MISSING, L"The profile has no security settings."},
    {WLAN_REASON_CODE_CONFLICT_SECURITY, L"The profile's security settings conflict."},
    {WLAN_REASON_CODE_SECURITY_MISSING, L"The profile's security settings are missing."},
    {WLAN_REASON_CODE_INVALID_BSS_TYPE, L"The BSS type in the profile is not valid."},
    {WLAN_REASON_CODE_INVALID_ADHOC_CONNECTION_MODE, L"An ad hoc profile must connect manually."},
    {WLAN_REASON_CODE_NON_BROADCAST_SET_FOR_ADHOC, L"An ad hoc profile cannot be for a hidden network."},
    {WLAN_REASON_CODE_AUTO_SWITCH_SET_FOR_ADHOC, L"An ad hoc profile cannot switch networks automatically."},
    {WLAN_REASON_CODE_AUTO_SWITCH_SET_FOR_MANUAL_CONNECTION, L"A manual profile cannot switch networks automatically."},
    {WLAN_REASON_CODE_PROFILE_SSID_INVALID, L"The SSID in the profile is not valid."},
    {WLAN_REASON_CODE_TOO_MANY_SSID, L"The profile names too many SSIDs."},
};

}  // namespace

// Looks the code up in kTexts, formats a fallback if no row matches, then copies as much as fits
// into the caller's buffer. dwBufferSize counts characters, not bytes, and includes the
// terminator. An unlisted code and a shortened text both return ERROR_SUCCESS, so the result does
// not tell the caller that either happened.
DWORD WINAPI WlanReasonCodeToString(DWORD dwReasonCode, DWORD dwBufferSize, WCHAR* pStringBuffer, PVOID pReserved) {
  // A size of 0 has to be refused before the copy: there would be no room even for the terminator,
  // and dwBufferSize - 1 would wrap round to the largest DWORD.
  if (!pStringBuffer || dwBufferSize == 0 || pReserved) return ERROR_INVALID_PARAMETER;
  // Null stands for "no row matched" until the loop is over.
  const wchar_t* text = nullptr;
  for (const ReasonText& t : kTexts) {
    // The loop does not stop at a match, so every call walks the whole table and the last matching
    // row decides.
    if (t.code == dwReasonCode) text = t.text;
  }
  // Declared outside the if block because text may point into it until the copy at the end is
  // done.
  wchar_t unknown[64];
  if (!text) {
    // The result is 31 characters: 20 for the words and their spaces, 10 for 0x and the eight
    // digits, 1 for the full stop. That leaves ample room for the terminator in 64. Code 0x1234
    // reads "Unknown reason code 0x00001234." The cast gives %X the unsigned int it expects,
    // whatever type DWORD is.
    std::swprintf(unknown, 64, L"Unknown reason code 0x%08X.", static_cast<unsigned>(dwReasonCode));
    text = unknown;
  }
  // Cut to the caller's buffer, always terminated.
  std::size_t n = std::wcslen(text);
  // "Roaming failed." has 15 characters. A buffer of 16 takes it whole, a buffer of 8 gets
  // "Roaming" and the terminator, and a buffer of 1 gets the terminator alone. The test is >=
  // because a text exactly as long as the buffer leaves no place for the terminator.
  if (n >= dwBufferSize) n = dwBufferSize - 1;
  // Copies n characters without a terminator, which is why the next line must follow. n is at most
  // dwBufferSize - 1 here, so index n is still inside the buffer.
  std::wmemcpy(pStringBuffer, text, n);
  pStringBuffer[n] = L'\0';
  return ERROR_SUCCESS;
}
