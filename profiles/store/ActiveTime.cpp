/*
 * Converts a profile's activation time between comma-separated local time and time_t, and stamps a
 * profile with the current time. Parsing splits the text, replaces fields outside their range,
 * counts days and then removes the UTC offset. Formatting writes the same six fields in the same
 * order, so a stamped value can be parsed again.
 */
#include "profiles/store/ActiveTime.h"

#include <cstdlib>

#include "platform/kernel/Time.h"
#include "profiles/store/ProfileFileNames.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

constexpr int kFieldCount = 6;

// Both limits are inclusive. The fallback replaces one bad field without touching the others, so
// month 13 becomes 1 and the year stays.
struct FieldRule {
  int low;
  int high;
  int fallback;
};

// year, month, day, hour, minute, second
constexpr FieldRule kFieldRules[kFieldCount] = {
    {1971, 3000, 1971}, {1, 12, 1}, {1, 31, 1}, {0, 23, 0}, {0, 59, 0}, {0, 59, 0},
};

// Days from 1970-01-01 to the first day of a month of the proleptic Gregorian calendar.
long long DaysFromCivil(int year, int month) {
  // January and February count as the end of the previous year, which puts the leap day last.
  // January 1971 becomes month 10 of 1970, day 306 of that year, and the result is 365.
  year -= month <= 2 ? 1 : 0;
  const long long era = (year >= 0 ? year : year - 399) / 400;
  const long long yoe = year - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::time_t ParseActiveTime(LPCSTR text) {
  int fields[kFieldCount] = {};
  const CString value(text != nullptr ? text : "");
  int position = 0;
  for (int i = 0; i < kFieldCount; ++i) {
    CString token = value.Tokenize(",", position);
    token.Trim(" \t");
    // A negative position means no token was found. The remaining fields stay 0 and the rules
    // below settle them, so empty text gives the start of 1971.
    fields[i] = position < 0 ? 0 : std::atoi(token);
    if (position < 0) break;
  }
  for (int i = 0; i < kFieldCount; ++i) {
    const FieldRule& rule = kFieldRules[i];
    if (fields[i] < rule.low || fields[i] > rule.high) fields[i] = rule.fallback;
  }
  // Local time here has a fixed offset and no daylight saving; day overflow simply carries.
  const long long days = DaysFromCivil(fields[0], fields[1]) + (fields[2] - 1);
  // Days are limited to 31 whatever the month, so 30 February 2024 comes out as 1 March.
  const long long local = days * 86400 + fields[3] * 3600 + fields[4] * 60 + fields[5];
  // The offset is subtracted to reach UTC: at 60 minutes ahead, the result is 3600 seconds less
  // than the local count.
  return static_cast<std::time_t>(local - plat::UtcOffsetMinutes() * 60LL);
}

CString FormatActiveTime(const SYSTEMTIME& localTime) {
  CString text;
  text.Format("%d, %d, %d, %d, %d, %d", localTime.wYear, localTime.wMonth, localTime.wDay,
              localTime.wHour, localTime.wMinute, localTime.wSecond);
  return text;
}

BOOL StampProfileActiveTime(LPCSTR adapterId, LPCSTR profileName) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return WriteProfileIni(adapterId, kProfileFileProfiles, profileName, "ActiveTime",
                         FormatActiveTime(now));
}
