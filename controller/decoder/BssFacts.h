// What one walk over a scan record's information elements found: the security suites, the
// CCX flags, the WPS attributes and the 802.11n fields the scan pages show. Every value starts
// at 0 and every text empty, which is what a record without that element reports.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

struct BssFacts {
  // Key management and ciphers, from the RSN and WPA elements.
  bool wpa = false;
  bool wpaPsk = false;
  bool wpaNone = false;
  bool wpa2 = false;
  bool wpa2Psk = false;
  bool wpa2None = false;
  bool tkip = false;
  bool wrap = false;
  bool ccmp = false;

  // CCX.
  bool cckm = false;
  bool cmic = false;
  bool ckip = false;

  // WPS: texts as shown, empty when the attribute was not seen.
  bool wpsPresent = false;
  std::string wpsMethods;
  std::string wpsPasswordId;
  std::string wpsRegistrar;
  std::string wpsState;
  std::string wpsVersion;
  std::string wpsLocked;
  std::string wpsUuid;
  std::string wpsBands;

  // 802.11n.
  DWORD secondaryChannelOffset = 0;  // element 62
  DWORD coexistenceSupport = 0;      // element 127, bit 0
  DWORD neighborReportWord = 0;      // element 52, the 16-bit word at data 6
  bool htCapabilitiesPresent = false;
  DWORD htCapabilityWord = 0;
  DWORD ampduParameters = 0;
  DWORD mcsSetByte12 = 0;
  bool htInformationPresent = false;
  DWORD primaryChannel = 0;
  DWORD htInformationByte1 = 0;
  DWORD htOperationWord2 = 0;
  DWORD htOperationWord4 = 0;
  DWORD basicMcsSet[4] = {0, 0, 0, 0};

  // Not from the elements: the record's own beacon period.
  DWORD beaconPeriod = 0;
};
