// Typed reads of profile values. A file may have been edited by hand or cut short, so every
// count and length it gives is held to the field it fills and to the data actually present.
#pragma once

#include "platform/base/WinTypes.h"

// The signed decimal value of a key; defaultValue when the value is empty or missing.
int ReadProfileIniInt(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, int defaultValue);
// As ReadProfileIniInt, with a stored value outside low..high clamped into it.
int ReadProfileIniCount(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, int low,
                        int high, int defaultValue);
// Bytes stored as hex text under dataKey with their count under lengthKey (a certificate
// hash and "ClientCertLen", say): the count is held to 0..capacity and to the whole digit
// pairs present. Returns the number of bytes written to out (the rest of out is zeroed).
DWORD ReadProfileIniHex(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR dataKey,
                        LPCSTR lengthKey, BYTE* out, DWORD capacity);
// The clear text of a protected value, cut to size - 1 characters. When lengthKey is given,
// also to its stored count (the WPS "Key" and "KeyLength"). Returns the characters stored.
DWORD ReadProfileIniSecret(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key,
                           LPSTR out, DWORD size, LPCSTR lengthKey = nullptr);
