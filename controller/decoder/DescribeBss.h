// The ';'-joined texts the scan pages split and compare: security, CCX, WPS and 802.11n fields
// of one scan record. The wording and field order are fixed because the pages index the fields.
#pragma once

#include <span>
#include <string>

#include "platform/base/WinTypes.h"

enum BssTextKind : int {
  kBssTextSecurity = 0,  // authentication;cipher
  kBssTextCcx = 1,       // CCKM;CMIC;CKIP
  kBssTextWps = 2,       // methods;password id;registrar;state;version;locked;uuid;bands;present
  kBssTextHt = 3,        // the 55 802.11n fields
  kBssTextBeacon = 4,    // beacon period
};

// `entry` is one record of a scan list (from its Length field on). An unknown kind gives "".
std::string DescribeBssText(std::span<const BYTE> entry, int kind);
