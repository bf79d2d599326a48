// The profile functions of the Native Wifi API, over the service's profile store.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/wlanapi/WlanApi.h"
#include "platform/wlanapi/WlanCheck.h"
#include "platform/wlanapi/WlanMemory.h"
#include "platform/wlanapi/WlanText.h"
#include "sim/os/OsFacts.h"
#include "sim/wlan/WlanService.h"

using plat::WlanCheck;
using plat::WlanText;

namespace {

// One less than the API's buffer length, which counts the terminator, so an accepted name still
// fits when WlanGetProfileList copies it back out.
constexpr std::size_t kMaxName = WLAN_MAX_NAME_LENGTH - 1;
// Bounds the search for the terminator in profile and EAP documents, at 1,048,576.
constexpr std::size_t kMaxDocument = 1u << 20;
// A mask of the flags a client may pass to WlanSetProfile; one bit outside it makes the whole call
// fail.
constexpr DWORD kSettableFlags =
    WLAN_PROFILE_USER | WLAN_PROFILE_CONNECTION_MODE_SET_BY_CLIENT | WLAN_PROFILE_CONNECTION_MODE_AUTO;

}  // namespace

// Stores a profile document for the current user or for all users. The reason code is a required
// output here, since it tells the client why a document was turned down when the error code alone
// would not.
DWORD WINAPI WlanSetProfile(HANDLE hClientHandle, const GUID* pInterfaceGuid, DWORD dwFlags, LPCWSTR strProfileXml,
                            LPCWSTR strAllUserProfileSecurity, BOOL bOverwrite, PVOID pReserved,
                            DWORD* pdwReasonCode) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!pdwReasonCode || (dwFlags & ~kSettableFlags)) return ERROR_INVALID_PARAMETER;
  auto xml = WlanText::bounded(strProfileXml, kMaxDocument);
  if (!xml) return ERROR_INVALID_PARAMETER;
  // Access to all-user profiles is not enforced here: the store has one user at a time.
  (void)strAllUserProfileSecurity;
  *pdwReasonCode = WLAN_REASON_CODE_SUCCESS;
  // WLAN_PROFILE_USER is inverted because the service asks the opposite question, whether the
  // profile is for all users: flags of 0 mean true. The reason code was preset to success, so it
  // is defined even if the service does not write it.
  return sim::WlanService::get().setProfile(session, *pInterfaceGuid, !(dwFlags & WLAN_PROFILE_USER), *xml,
                                            bOverwrite != FALSE, pdwReasonCode);
}

// Looks up one profile and returns its document as a new string that the client frees with
// WlanFreeMemory. pdwFlags works in both directions: the request for a plain key is read from it
// before the profile's own flags overwrite it.
DWORD WINAPI WlanGetProfile(HANDLE hClientHandle, const GUID* pInterfaceGuid, LPCWSTR strProfileName,
                            PVOID pReserved, LPWSTR* pstrProfileXml, DWORD* pdwFlags, DWORD* pdwGrantedAccess) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  auto name = WlanText::bounded(strProfileName, kMaxName);
  if (!name || !pstrProfileXml) return ERROR_INVALID_PARAMETER;
  sim::StoredProfile p;
  if (DWORD e = sim::WlanService::get().getProfile(session, *pInterfaceGuid, *name, &p)) return e;
  // The clear key only to a caller who asks for it and holds the right (by default the
  // Administrators); everyone else gets the key protected, without an error.
  const bool plaintext = pdwFlags && (*pdwFlags & WLAN_PROFILE_GET_PLAINTEXT_KEY) &&
                         sim::OsFacts::current().token == sim::TokenKind::Administrator;
  // This is a reference into p, so p has to outlive the copy below.
  const std::wstring& xml = plaintext ? p.xml : p.protectedXml;
  // The extra character is for the terminator, as size() does not count it: with 2-byte
  // characters, a document of 10 takes 22 bytes.
  auto* out = static_cast<WCHAR*>(plat::WlanMemory::get().allocate((xml.size() + 1) * sizeof(WCHAR)));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  std::copy(xml.begin(), xml.end(), out);
  out[xml.size()] = L'\0';
  *pstrProfileXml = out;
  // Must stay after the plaintext decision, which needs the caller's incoming value. An all-user
  // profile is reported as 0.
  if (pdwFlags) *pdwFlags = p.allUsers ? 0 : WLAN_PROFILE_USER;
  if (pdwGrantedAccess) *pdwGrantedAccess = WLAN_READ_ACCESS | WLAN_EXECUTE_ACCESS | WLAN_WRITE_ACCESS;
  return ERROR_SUCCESS;
}

// Returns names and scope flags only; the documents in the fetched records are not exposed here.
// The order is the one in which the service lists them.
DWORD WINAPI WlanGetProfileList(HANDLE hClientHandle, const GUID* pInterfaceGuid, PVOID pReserved,
                                PWLAN_PROFILE_INFO_LIST* ppProfileList) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  if (!ppProfileList) return ERROR_INVALID_PARAMETER;
  std::vector<sim::StoredProfile> list;
  if (DWORD e = sim::WlanService::get().listProfiles(session, *pInterfaceGuid, &list)) return e;
  // Space for one entry is kept even when there are no profiles, so the client gets a block with a
  // count of 0.
  std::size_t bytes = offsetof(WLAN_PROFILE_INFO_LIST, ProfileInfo) +
                      std::max<std::size_t>(list.size(), 1) * sizeof(WLAN_PROFILE_INFO);
  auto* out = static_cast<WLAN_PROFILE_INFO_LIST*>(plat::WlanMemory::get().allocate(bytes));
  if (!out) return ERROR_NOT_ENOUGH_MEMORY;
  out->dwNumberOfItems = static_cast<DWORD>(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    WlanText::copy(out->ProfileInfo[i].strProfileName, WLAN_MAX_NAME_LENGTH, list[i].name);
    out->ProfileInfo[i].dwFlags = list[i].allUsers ? 0 : WLAN_PROFILE_USER;
  }
  *ppProfileList = out;
  return ERROR_SUCCESS;
}

// The name is copied and bounded before the service sees it; if no terminator is found within the
// limit, the call ends here and nothing is deleted.
DWORD WINAPI WlanDeleteProfile(HANDLE hClientHandle, const GUID* pInterfaceGuid, LPCWSTR strProfileName,
                               PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  auto name = WlanText::bounded(strProfileName, kMaxName);
  if (!name) return ERROR_INVALID_PARAMETER;
  return sim::WlanService::get().deleteProfile(session, *pInterfaceGuid, *name);
}

// Passes a complete sequence of names to the service in one call. Duplicates and names without a
// profile are not looked for here.
DWORD WINAPI WlanSetProfileList(HANDLE hClientHandle, const GUID* pInterfaceGuid, DWORD dwItems,
                                LPCWSTR* strProfileNames, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  // A null array is accepted only together with a count of 0, and then an empty list goes to the
  // service.
  if (!strProfileNames && dwItems) return ERROR_INVALID_PARAMETER;
  std::vector<std::wstring> names;
  for (DWORD i = 0; i < dwItems; ++i) {
    auto name = WlanText::bounded(strProfileNames[i], kMaxName);
    // All names are converted before the service is called, so one bad name in the middle leaves
    // the stored list as it was.
    if (!name) return ERROR_INVALID_PARAMETER;
    names.push_back(*name);
  }
  return sim::WlanService::get().setProfileList(session, *pInterfaceGuid, names);
}

// Validates the name but passes dwPosition on as given, so a position beyond the end of the list
// is answered by the service.
DWORD WINAPI WlanSetProfilePosition(HANDLE hClientHandle, const GUID* pInterfaceGuid, LPCWSTR strProfileName,
                                    DWORD dwPosition, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  auto name = WlanText::bounded(strProfileName, kMaxName);
  if (!name) return ERROR_INVALID_PARAMETER;
  return sim::WlanService::get().setProfilePosition(session, *pInterfaceGuid, *name, dwPosition);
}

// Attaches EAP user data to a profile that is identified by name. Both strings must convert before
// the service is called.
DWORD WINAPI WlanSetProfileEapXmlUserData(HANDLE hClientHandle, const GUID* pInterfaceGuid, LPCWSTR strProfileName,
                                          DWORD dwFlags, LPCWSTR strEapXmlUserData, PVOID pReserved) {
  std::uint32_t session = 0;
  if (DWORD e = WlanCheck::sessionAndInterface(hClientHandle, pInterfaceGuid, pReserved, &session)) return e;
  auto name = WlanText::bounded(strProfileName, kMaxName);
  auto xml = WlanText::bounded(strEapXmlUserData, kMaxDocument);
  // The braces make the flag a DWORD before it is inverted, so the mask is a full 32-bit unsigned
  // value. With a single permitted bit, the flags can be just 0 or that bit.
  if (!name || !xml || (dwFlags & ~DWORD{WLAN_SET_EAPHOST_DATA_ALL_USERS})) return ERROR_INVALID_PARAMETER;
  return sim::WlanService::get().setEapUserData(session, *pInterfaceGuid, *name,
                                                (dwFlags & WLAN_SET_EAPHOST_DATA_ALL_USERS) != 0, *xml);
}
