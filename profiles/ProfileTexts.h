// The texts the Profile page shows for a profile's stored codes: authentication and
// encryption names, network type, transmit power and channel.
#pragma once

#include "platform/Platform.h"

// "AuthMode" (outside 0..7 counts as 0); an open profile with LEAP on reads "LEAP".
CString AuthModeName(int authMode, BOOL leapEnabled);
// "CipherMode": WEP, None, TKIP, AES; other codes have no name.
CString CipherModeName(int cipherMode);
// "LeapEncryType" of a LEAP profile: WEP (0 or empty), WPA-TKIP, WPA2-AES.
CString LeapCipherName(LPCSTR leapEncryType);
// "NetworkType": Ad hoc, Infrastructure, Auto; other values empty.
CString NetworkTypeName(LPCSTR networkType);
// "TXPower" 0..6: Auto, 100% .. Lowest.
CString TxPowerName(LPCSTR txPower);
// "Channel" as the page shows it ("J8", "J12", "J16" for the Japan rows; "Auto" on
// infrastructure, where the access point picks it).
CString ChannelText(LPCSTR channel, LPCSTR networkType);
