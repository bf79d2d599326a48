// The profile INI store: the per-adapter files that hold the station profiles, the active
// copy and the WPS credentials, and the primitives every page reads and writes them through.
// Every operation takes the adapter's interface GUID text first and runs on the calling
// thread; failures show only in the results.
#pragma once

#include "platform/afxcore/CString.h"
#include "platform/afxcore/CStringArray.h"
#include "platform/base/WinTypes.h"
#include "profiles/store/ActiveTime.h"
#include "profiles/store/ProfileDeletion.h"
#include "profiles/store/ProfileFileNames.h"
#include "profiles/store/ProfileIniFields.h"
#include "profiles/store/ProfileKeyTable.h"
#include "profiles/store/ProfileSecret.h"
#include "profiles/store/ProfileStoreContext.h"

// An SSID is a NUL-free byte string of at most this many bytes.
inline constexpr int kProfileSsidMaxBytes = 32;

// The value of key in section of the file of kind; empty when absent; cut to size - 1
// characters. Key "SSID" is decoded from its hex form when the section's "SSID_inHex" is "1";
// damaged hex (odd length, a non-hex digit) reads as empty, never as part of a name.
// Returns the number of characters stored.
DWORD ReadProfileIni(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, LPSTR value,
                     DWORD size, int alternateFolder = 0);
// Writes one value; key "SSID" is written in hex with "SSID_inHex" = "1" right after it.
BOOL WriteProfileIni(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, LPCSTR value,
                     int alternateFolder = 0);
// Blanks the 54 profile keys of a "_prof" section, in table order, in one write.
void ClearProfileIni(LPCSTR adapterId, LPCSTR section);
// Copies the 54 keys of a saved profile to "_sta" section "Config" in one write (a reader
// finds the old profile or the new one). With wsc, "CurProfile" (the profile's name) and "WSC"
// are written first in the same write, so the station file never names one profile over
// another's keys; without it they are left alone.
void ActivateProfileIni(LPCSTR adapterId, LPCSTR profileName, LPCSTR wsc = nullptr);
// The section names of "_prof" in file order, as many as a 1000-byte listing holds.
void GetProfileIniNames(LPCSTR adapterId, CStringArray& names);
// True when "_prof" has a section of exactly this name (case-sensitive).
BOOL ProfileIniExists(LPCSTR adapterId, LPCSTR profileName);

// The whole stored text of a value, however long (the store's own reads go through this, so
// a long protected value is never cut when it is copied).
CString ReadProfileIniValue(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key,
                            int alternateFolder = 0);
