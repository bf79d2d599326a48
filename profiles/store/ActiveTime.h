// "ActiveTime": when a profile was last activated, as "year, month, day, hour, minute, second"
// of local time. It only orders the profile list, newest first.
#pragma once

#include <ctime>

#include "platform/afxcore/CString.h"
#include "platform/base/WinTypes.h"

// Seconds since 1970 UTC of a stored value. Empty is 1 January 1971 00:00:00 local time; each
// field out of its range is clamped alone (year to 1971, month and day to 1, the others to 0),
// and a day past the end of its month rolls into the next one.
std::time_t ParseActiveTime(LPCSTR text);
CString FormatActiveTime(const SYSTEMTIME& localTime);
// Writes the current local time as the profile's "ActiveTime" in "_prof".
BOOL StampProfileActiveTime(LPCSTR adapterId, LPCSTR profileName);
