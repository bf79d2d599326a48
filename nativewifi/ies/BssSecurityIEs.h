// Security, HT and WPS facts of one scan record (an NDIS_WLAN_BSSID_EX of the program's scan
// lists), read back from its information elements.
#pragma once

#include <cstddef>
#include <span>

#include "platform/base/WinTypes.h"
#include "platform/ndis/NdisRecords.h"

struct BssSecurityFlags {
  BOOL privacy = FALSE;
  BOOL tkip = FALSE;
  BOOL wrap = FALSE;  // cipher suite type 3
  BOOL ccmp = FALSE;
  BOOL wpa = FALSE;
  BOOL wpaPsk = FALSE;
  BOOL wpaNone = FALSE;
  BOOL wpa2 = FALSE;
  BOOL wpa2Psk = FALSE;
  BOOL wpa2None = FALSE;  // RSN PSK in an ad hoc cell
  BOOL ht = FALSE;
  // Only ever set: the caller starts them out.
  BOOL wpsPresent = FALSE;
  char devicePasswordId[8] = {};  // "0x%04X"

  // Whether any cipher or key-management flag is set.
  bool AnySecurity() const { return tkip || wrap || ccmp || wpa || wpaPsk || wpaNone || wpa2 || wpa2Psk || wpa2None; }
};

// Reads the record's bytes [0, Length) (the span may be longer; it is never read past its own
// end either). Every flag but the WPS ones is cleared first.
void ParseSecurityIEs(std::span<const BYTE> record, BssSecurityFlags& flags);

// The same in the form the pages call: every out BOOL is 0 or 1; the Device Password ID text
// goes into devicePasswordId[devicePasswordIdSize] (at least 7 bytes hold it).
void ParseSecurityIEs(const NDIS_WLAN_BSSID_EX* record, BOOL* privacy, BOOL* tkip, BOOL* wrap, BOOL* ccmp,
                      BOOL* wpa, BOOL* wpaPsk, BOOL* wpaNone, BOOL* wpa2, BOOL* wpa2Psk, BOOL* wpa2None, BOOL* ht,
                      BOOL* wpsPresent, char* devicePasswordId, std::size_t devicePasswordIdSize);
