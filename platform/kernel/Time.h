// Time of the machine. Everything reads the machine clock (sim::Clock): GetTickCount is its
// tick, system time its wall time. Local time is UTC plus the fixed offset the scenario gives
// ("os" -> "utcOffsetMinutes", default 0), with no daylight saving, so local times in a test
// are the same on every host.
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/kernel/KernelObject.h"  // GetLastError, SetLastError, CloseHandle

void Sleep(DWORD milliseconds);
// Milliseconds since the clock started; wraps after 49.7 days as the platform's does.
DWORD GetTickCount();
ULONGLONG GetTickCount64();

void GetSystemTime(LPSYSTEMTIME time);
void GetLocalTime(LPSYSTEMTIME time);
void GetSystemTimeAsFileTime(LPFILETIME time);
// FALSE with ERROR_INVALID_PARAMETER for a time past 30827 or with the top bit set.
BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
// FALSE with ERROR_INVALID_PARAMETER for a field out of range (wDayOfWeek is ignored).
BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime);
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime);
// -1, 0, 1.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second);

// Ticks of 100 ns, taken from the machine clock (so millisecond steps under the virtual one).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

namespace plat {

// 100-ns intervals from 1601-01-01 to 1970-01-01.
inline constexpr ULONGLONG kFileTimeUnixEpoch = 116444736000000000ull;
inline ULONGLONG FileTimeValue(const FILETIME& ft) {
  return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}
inline FILETIME MakeFileTime(ULONGLONG value) {
  return FILETIME{static_cast<DWORD>(value & 0xFFFFFFFFu), static_cast<DWORD>(value >> 32)};
}
// The FILETIME of a host wall time in milliseconds since 1970 (file time stamps).
FILETIME FileTimeFromUnixMs(long long unixMs);
// The local time offset in minutes the machine runs with.
int UtcOffsetMinutes();

}  // namespace plat
