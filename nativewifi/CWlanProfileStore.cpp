/*
 * Wraps the service's profile calls for one interface and reads stored documents back as short
 * texts. Each call goes through borrowed pointers to the client handle and the interface GUID, so
 * their owner must outlive the store. Lists and documents the service allocates are copied from
 * and then released with WlanFreeMemory. A summary is made by fetching the document and cutting
 * elements out of it by plain text search, without an XML parser.
 */
#include "nativewifi/CWlanProfileStore.h"

#include "profiles/xml/AnsiConversion.h"

namespace {

// Profile names the pages ask about are SSIDs; the service's own limit bounds the rest.
constexpr std::size_t kMaxAskedName = 39;
// Upper bound on the characters taken from a document; an element whose closing tag lies beyond it
// reads as empty.
constexpr std::size_t kMaxSummaryXml = 3000;

}  // namespace

CWlanProfileStore::CWlanProfileStore(HANDLE* clientHandle, WLAN_INTERFACE_INFO* interfaceInfo, int scope)
    : m_phClient(clientHandle), m_pInterfaceGuid(&interfaceInfo->InterfaceGuid), m_nScope(scope) {}

DWORD CWlanProfileStore::SetProfile(LPCWSTR profileXml, DWORD* reasonCode) {
  DWORD reason = 0;
  const DWORD flags = m_nScope == 1 ? 0 : WLAN_PROFILE_USER;
  // The local reason gives the service a valid place to write even when the caller passes no
  // pointer.
  DWORD e = WlanSetProfile(*m_phClient, m_pInterfaceGuid, flags, profileXml, NULL, TRUE, NULL, &reason);
  if (reasonCode) *reasonCode = reason;
  return e;
}

DWORD CWlanProfileStore::SetProfilePosition(LPCWSTR profileName, DWORD position) {
  return WlanSetProfilePosition(*m_phClient, m_pInterfaceGuid, profileName, position, NULL);
}

DWORD CWlanProfileStore::DeleteProfile(LPCWSTR profileName) {
  return WlanDeleteProfile(*m_phClient, m_pInterfaceGuid, profileName, NULL);
}

void CWlanProfileStore::DeleteAllProfiles() {
  PWLAN_PROFILE_INFO_LIST list = NULL;
  if (WlanGetProfileList(*m_phClient, m_pInterfaceGuid, NULL, &list) != ERROR_SUCCESS) return;
  // The list is a snapshot, so deleting while walking it does not shift the entries. A failed
  // deletion does not stop the rest.
  for (DWORD i = 0; i < list->dwNumberOfItems; ++i) DeleteProfile(list->ProfileInfo[i].strProfileName);
  WlanFreeMemory(list);
}

BOOL CWlanProfileStore::ProfileExists(LPCSTR name) {
  PWLAN_PROFILE_INFO_LIST list = NULL;
  // FALSE therefore also covers a list that could not be read, not just a name that is absent.
  if (WlanGetProfileList(*m_phClient, m_pInterfaceGuid, NULL, &list) != ERROR_SUCCESS) return FALSE;
  WCHAR wide[kMaxAskedName + 1] = {};
  AnsiToWide(name, strnlen(name, kMaxAskedName), wide, kMaxAskedName + 1);
  BOOL found = FALSE;
  for (DWORD i = 0; i < list->dwNumberOfItems && !found; ++i) {
    found = wcsncmp(list->ProfileInfo[i].strProfileName, wide, WLAN_MAX_NAME_LENGTH) == 0;
  }
  WlanFreeMemory(list);
  return found;
}

DWORD CWlanProfileStore::GetProfile(LPCWSTR profileName, CString* xml) {
  // Emptied first so that a failure does not leave the caller with an earlier document.
  xml->Empty();
  LPWSTR text = NULL;
  DWORD e = WlanGetProfile(*m_phClient, m_pInterfaceGuid, profileName, NULL, &text, NULL, NULL);
  if (e != ERROR_SUCCESS) return e;
  *xml = WideToAnsiText(std::wstring_view(text, wcsnlen(text, kMaxSummaryXml))).c_str();
  WlanFreeMemory(text);
  return ERROR_SUCCESS;
}

// Tags must match exactly, so an element with attributes is not found, and entities are not
// decoded. In "<SSID><name>Home</name></SSID>", asking for "name" finds the tag at 6, the text
// from 12 to 16, and returns "Home".
CString CWlanProfileStore::ExtractElement(const CString& xml, LPCSTR name) {
  const CString open = CString("<") + name + ">";
  const CString close = CString("</") + name + ">";
  const int start = xml.Find(open);
  if (start < 0) return CString();
  const int from = start + open.GetLength();
  const int end = xml.Find(close, from);
  if (end < 0) return CString();
  return xml.Mid(from, end - from);
}

DWORD CWlanProfileStore::GetProfileSummary(LPCWSTR profileName, CWlanProfileSummary* summary) {
  CString xml;
  DWORD e = GetProfile(profileName, &xml);
  if (e != ERROR_SUCCESS) return e;
  summary->strName = ExtractElement(xml, "name");
  // "name" occurs twice in a profile: the first is the profile's own, so the SSID's is reached by
  // narrowing to SSIDConfig and SSID first. A missing level gives an empty text all the way down.
  summary->strSsid = ExtractElement(ExtractElement(ExtractElement(xml, "SSIDConfig"), "SSID"), "name");
  summary->strConnectionType = ExtractElement(xml, "connectionType");
  summary->strAutoSwitch = ExtractElement(xml, "autoSwitch");
  const CString auth = ExtractElement(ExtractElement(ExtractElement(xml, "MSM"), "security"), "authEncryption");
  summary->strAuthentication = ExtractElement(auth, "authentication");
  summary->strEncryption = ExtractElement(auth, "encryption");
  summary->strSpare.Empty();
  return ERROR_SUCCESS;
}

DWORD CWlanProfileStore::ListProfileSummaries(CArray<CWlanProfileSummary, CWlanProfileSummary&>* list) {
  PWLAN_PROFILE_INFO_LIST profiles = NULL;
  DWORD e = WlanGetProfileList(*m_phClient, m_pInterfaceGuid, NULL, &profiles);
  if (e != ERROR_SUCCESS) return e;
  list->RemoveAll();
  for (DWORD i = 0; i < profiles->dwNumberOfItems; ++i) {
    CWlanProfileSummary summary;
    // The result is not checked: a profile that cannot be read still gets an entry, with its texts
    // empty.
    GetProfileSummary(profiles->ProfileInfo[i].strProfileName, &summary);
    list->Add(summary);
  }
  WlanFreeMemory(profiles);
  return ERROR_SUCCESS;
}
