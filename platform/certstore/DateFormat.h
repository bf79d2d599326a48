// Dates as text in the user's locale. The machine's user locale is English (United States):
// the short date is "M/d/yyyy", the long date "dddd, MMMM d, yyyy".
#pragma once

#include "platform/base/WinTypes.h"

#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_INVARIANT 0x007Fu
#define DATE_SHORTDATE 0x00000001u
#define DATE_LONGDATE 0x00000002u

// lpDate NULL: today's local date. lpFormat a picture of d, dd, ddd, dddd, M, MM, MMM, MMMM,
// y, yy, yyyy and 'quoted' text, or NULL for the locale's format named by dwFlags (giving
// both is ERROR_INVALID_FLAGS). Returns the characters written including the NUL; with
// cchDate 0 the size needed; 0 and ERROR_INSUFFICIENT_BUFFER when it does not fit,
// ERROR_INVALID_PARAMETER for a date that does not exist.
int GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat,
                   LPSTR lpDateStr, int cchDate);
inline int GetDateFormat(LCID l, DWORD f, const SYSTEMTIME* d, LPCSTR p, LPSTR s, int n) {
  return GetDateFormatA(l, f, d, p, s, n);
}
