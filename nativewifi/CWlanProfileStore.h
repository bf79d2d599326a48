// The Native Wifi profiles of the adapter's interface: store one, move it in the preference
// list, delete one or all, and look them up by name.
#pragma once

#include <string_view>

#include "nativewifi/CWlanProfileSummary.h"
#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"

class CWlanProfileStore {
 public:
  // scope 1: profiles for all users; otherwise for the current user only.
  CWlanProfileStore(HANDLE* clientHandle, WLAN_INTERFACE_INFO* interfaceInfo, int scope);

  // WlanSetProfile, overwriting; *reasonCode (when given) says why a document was refused.
  DWORD SetProfile(LPCWSTR profileXml, DWORD* reasonCode = NULL);
  DWORD SetProfilePosition(LPCWSTR profileName, DWORD position);
  DWORD DeleteProfile(LPCWSTR profileName);
  void DeleteAllProfiles();
  // Case-sensitive, on the name widened from the ANSI code page.
  BOOL ProfileExists(LPCSTR name);
  // The document of a stored profile, or an empty text.
  DWORD GetProfile(LPCWSTR profileName, CString* xml);
  DWORD GetProfileSummary(LPCWSTR profileName, CWlanProfileSummary* summary);
  DWORD ListProfileSummaries(CArray<CWlanProfileSummary, CWlanProfileSummary&>* list);

  // The text between the first "<name>" and the next "</name>", or empty.
  static CString ExtractElement(const CString& xml, LPCSTR name);

 private:
  HANDLE* m_phClient;
  GUID* m_pInterfaceGuid;
  int m_nScope;
};
