/*
 * Writes a date as text by walking a picture string and replacing each run of d, M, y or g with
 * the matching part of the date. GetDateFormatA checks the arguments, takes the given date or
 * today's, picks the picture and passes both to Render, which hands each run of letters to Field.
 * The date must pass ValidDate before rendering, because the month indexes the name tables
 * directly. The whole text is built first, so the caller's buffer is written only when everything
 * fits.
 */
#include "platform/certstore/DateFormat.h"

#include <cstring>
#include <string>

#include "platform/base/WinError.h"
#include "platform/kernel/Time.h"

namespace {

constexpr const char* kShortDate = "M/d/yyyy";
constexpr const char* kLongDate = "dddd, MMMM d, yyyy";
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool ValidDate(const SYSTEMTIME& t) {
  // The month is tested before DaysIn runs, since DaysIn uses it as a table index. The time of day
  // is not checked.
  return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
         t.wDay <= DaysIn(t.wYear, t.wMonth);
}

// Sakamoto's method: 0 is Sunday. The caller's wDayOfWeek is not trusted, as the platform
// does not trust it.
int DayOfWeek(int y, int m, int d) {
  static constexpr int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count with the year before, which puts the leap day at the end of the
  // counted year. For 1 January 2024, y becomes 2023, the sum 2023 + 505 - 20 + 5 + 0 + 1 is 2514,
  // and 2514 % 7 is 1, a Monday.
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + kOffsets[m - 1] + d) % 7;
}

std::string Number(int value, int digits) {
  std::string text = std::to_string(value);
  while (static_cast<int>(text.size()) < digits) text.insert(text.begin(), '0');
  return text;
}

std::string Field(char letter, int run, const SYSTEMTIME& t) {
  switch (letter) {
    case 'd':
      if (run >= 4) return kDayNames[DayOfWeek(t.wYear, t.wMonth, t.wDay)];
      if (run == 3) return std::string(kDayNames[DayOfWeek(t.wYear, t.wMonth, t.wDay)], 3);
      return Number(t.wDay, run);
    case 'M':
      if (run >= 4) return kMonthNames[t.wMonth - 1];
      if (run == 3) return std::string(kMonthNames[t.wMonth - 1], 3);
      return Number(t.wMonth, run);
    case 'y':
      // The year 2005 gives "5" for y and "05" for yy; three or more letters give "2005".
      if (run <= 2) return Number(t.wYear % 100, run);
      return Number(t.wYear, 4);
    case 'g':
      return "A.D.";
    default:
      return std::string(static_cast<std::size_t>(run), letter);
  }
}

std::string Render(const char* picture, const SYSTEMTIME& t) {
  std::string out;
  for (const char* p = picture; *p != '\0';) {
    if (*p == '\'') {
      // Quoted text; two quotes in a row are one quote.
      ++p;
      // A quote left open runs to the end of the picture.
      while (*p != '\0') {
        if (*p == '\'' && p[1] == '\'') {
          out += '\'';
          p += 2;
        } else if (*p == '\'') {
          ++p;
          break;
        } else {
          out += *p++;
        }
      }
      continue;
    }
    // strchr would also match the terminating NUL, which the loop condition has already ruled out.
    if (std::strchr("dMyg", *p) != nullptr) {
      const char letter = *p;
      int run = 0;
      while (*p == letter) {
        ++run;
        ++p;
      }
      out += Field(letter, run, t);
      continue;
    }
    out += *p++;
  }
  return out;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

int GetDateFormatA(LCID Locale, DWORD dwFlags, const SYSTEMTIME* lpDate, LPCSTR lpFormat,
                   LPSTR lpDateStr, int cchDate) {
  (void)Locale;  // every locale of this machine formats as the user's
  if (cchDate < 0 || (cchDate > 0 && lpDateStr == nullptr)) return Fail(ERROR_INVALID_PARAMETER);
  const DWORD styles = dwFlags & (DATE_SHORTDATE | DATE_LONGDATE);
  if ((lpFormat != nullptr && styles != 0) || styles == (DATE_SHORTDATE | DATE_LONGDATE) ||
      (dwFlags & ~(DATE_SHORTDATE | DATE_LONGDATE)) != 0) {
    return Fail(ERROR_INVALID_FLAGS);
  }
  SYSTEMTIME date{};
  if (lpDate != nullptr) {
    date = *lpDate;
  } else {
    GetLocalTime(&date);
  }
  if (!ValidDate(date)) return Fail(ERROR_INVALID_PARAMETER);
  // With neither a picture nor a style flag, the short date is used.
  const char* picture = lpFormat != nullptr ? lpFormat
                        : styles == DATE_LONGDATE ? kLongDate
                                                  : kShortDate;
  const std::string text = Render(picture, date);
  const int needed = static_cast<int>(text.size()) + 1;
  if (cchDate == 0) return needed;
  if (cchDate < needed) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(lpDateStr, text.c_str(), static_cast<std::size_t>(needed));
  return needed;
}
