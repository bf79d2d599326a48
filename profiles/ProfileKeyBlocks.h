// The key blocks a profile's configuration hangs from its record: NDIS_802_11_KEY records in
// movable global memory, owned by the record (FreeStationConfig frees them).
#pragma once

#include "platform/Platform.h"

struct StationConfig;

// WEP key n (1..4) from the clear hex text of the profile: none for a text of 0 or 1
// characters, 5 key bytes for 10 or 11, else 13. transmitKey is the profile's "WEPKeyUse".
void SetProfileWepKey(StationConfig* config, int n, LPCSTR hexText, int transmitKey);
// The WPA-None block: 64 characters are the key in hex, anything else a passphrase that
// derives the key with the record's SSID.
void SetProfileWpaNoneKey(StationConfig* config, LPCSTR pskText);
