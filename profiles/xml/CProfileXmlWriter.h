// Turns a station configuration into what the Native Wifi service connects with: the profile
// name, the WLAN profile document (with the EAP configuration inside it for 802.1X), the BSS
// type, and the EAP user-credentials document. The writer keeps no state.
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"
#include "platform/ndis/NdisRecords.h"
#include "platform/wlanapi/WlanApi.h"
#include "profiles/xml/CXmlWideText.h"

struct StationConfig;

class CProfileXmlWriter {
 public:
  // Sizes of the caller's buffers, in wide characters with the terminator (the service's
  // UTF-16 counts: 1,400 and 10,000 bytes).
  static constexpr std::size_t kProfileNameChars = 700;
  static constexpr std::size_t kProfileXmlChars = 5000;
  static constexpr std::size_t kEapUserXmlChars = 5000;
  static constexpr std::size_t kOneXChars = 5000;

  CProfileXmlWriter() = default;
  ~CProfileXmlWriter() = default;

  // Fills the outputs (profileName, nameText: kProfileNameChars; profileXml, eapUserXml:
  // kProfileXmlChars and kEapUserXmlChars). agedBssList is the aged scan list (a 64 KB block)
  // from which a configuration without SSID takes the strongest open network; it may be null.
  //
  // TRUE when the profile document is one the service can take. FALSE when it is not, and
  // handing it over would only fail again on every retry: an 802.1X method this program
  // writes no EAP configuration for, a shared key without its key material, a text that no
  // XML document can carry, no SSID to name the profile, or a document that would not fit its
  // buffer (the document buffers are then left empty, never written past).
  BOOL BuildProfile(WCHAR* profileName, WCHAR* nameText, const StationConfig* config, DWORD* bssType,
                    WCHAR* profileXml, WCHAR* eapUserXml, ULONG* useBssid, ULONG* secured,
                    const BYTE* agedBssList = nullptr) const;

  // A one-entry desired-BSSID list for a connection by BSSID; the header is the caller's.
  static DOT11_BSSID_LIST* MakeBssidList(DOT11_BSSID_LIST* list, const BYTE bssid[6]);

  // A plain text escaped and widened into out[capacity]; FALSE when it does not fit its
  // 250-byte work buffer or holds a character XML cannot carry.
  static BOOL EscapeToWide(const char* text, WCHAR* out, std::size_t capacity);

  // The EAP configuration (OneX content) and the EAP user credentials of an 802.1X
  // configuration. FALSE, with both left empty, when the method has no builder or a value
  // cannot be written.
  static BOOL BuildEapXml(const StationConfig& config, CXmlWideText& oneX, CXmlWideText& credentials);

  // The SSID of the strongest infrastructure network without privacy and without any cipher
  // or key management in the aged list (the first of equal ones); FALSE when there is none.
  static BOOL FindStrongestOpenNetwork(const BYTE* agedBssList, NDIS_802_11_SSID* ssid);
};
