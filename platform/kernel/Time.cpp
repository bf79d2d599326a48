/*
 * Gives the platform's time calls on top of the machine clock. Wall time goes from Unix
 * milliseconds to a FILETIME value, in 100 ns ticks since 1601, and from there to calendar fields;
 * tick counts and the performance counter come from the clock's tick instead. Local time is the
 * same value moved by a fixed offset. The conversions with a BOOL result check their arguments and
 * set the last error before they write any output.
 */
#include "platform/kernel/Time.h"

#include <chrono>

#include "sim/core/Clock.h"
#include "sim/os/OsFacts.h"

namespace {

constexpr ULONGLONG kTicksPerMs = 10000;
constexpr ULONGLONG kTicksPerMinute = 60ull * 1000 * kTicksPerMs;
constexpr long long kMsPerDay = 86400000LL;
// The largest value FileTimeToSystemTime takes: the top bit clear.
constexpr ULONGLONG kLargestFileTime = 0x7FFFFFFFFFFFFFFFull;

using namespace std::chrono;

// Milliseconds since 1601-01-01 as a calendar time.
SYSTEMTIME systemTimeFromMs1601(ULONGLONG ms) {
  // 1601-01-01 is day -134774 of the 1970 epoch.
  constexpr long long kDays1601To1970 = 134774;
  // For ms = 0 this gives -134774, which is 1601-01-01; 134774 whole days give 0, which is
  // 1970-01-01. The division is done unsigned and the result made signed before the subtraction,
  // since days before 1970 are negative.
  long long days = static_cast<long long>(ms / kMsPerDay) - kDays1601To1970;
  long long rest = static_cast<long long>(ms % kMsPerDay);
  sys_days day{std::chrono::days{days}};
  year_month_day ymd{day};
  weekday wd{day};
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(static_cast<int>(ymd.year()));
  st.wMonth = static_cast<WORD>(static_cast<unsigned>(ymd.month()));
  st.wDay = static_cast<WORD>(static_cast<unsigned>(ymd.day()));
  // c_encoding counts from Sunday as 0, the numbering wDayOfWeek uses.
  st.wDayOfWeek = static_cast<WORD>(wd.c_encoding());
  // A rest of 3723004 ms becomes 1 hour, 2 minutes (62 % 60), 3 seconds (3723 % 60) and 4 ms.
  st.wHour = static_cast<WORD>(rest / 3600000);
  st.wMinute = static_cast<WORD>(rest / 60000 % 60);
  st.wSecond = static_cast<WORD>(rest / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(rest % 1000);
  return st;
}

ULONGLONG nowFileTime() {
  return plat::FileTimeValue(plat::FileTimeFromUnixMs(sim::Clock::get().unixMs()));
}

// An offset of -60 minutes gives -36000000000 ticks. The product is formed unsigned because of
// kTicksPerMinute, and turning it back to signed restores the sign.
LONGLONG offsetTicks() { return static_cast<LONGLONG>(plat::UtcOffsetMinutes()) * kTicksPerMinute; }

// Adds a signed amount; false when the result leaves the FILETIME range.
bool shift(const FILETIME* in, LONGLONG delta, LPFILETIME out) {
  if (!in || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  ULONGLONG v = plat::FileTimeValue(*in);
  // Tested before adding, because unsigned arithmetic would wrap silently: a time of 5 ticks moved
  // by -10 is refused. Once this has passed, adding the cast negative delta wraps round to a plain
  // subtraction.
  if ((delta < 0 && v < static_cast<ULONGLONG>(-delta)) ||
      (delta > 0 && v > ~0ull - static_cast<ULONGLONG>(delta))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  *out = plat::MakeFileTime(v + static_cast<ULONGLONG>(delta));
  return true;
}

}  // namespace

namespace plat {

FILETIME FileTimeFromUnixMs(long long unixMs) {
  long long ticks = unixMs * static_cast<long long>(kTicksPerMs);
  // 1 ms after the Unix epoch gives 116444736000010000. A time before 1601 would be negative and
  // becomes 0, since a FILETIME has no sign.
  long long value = static_cast<long long>(kFileTimeUnixEpoch) + ticks;
  return MakeFileTime(value < 0 ? 0 : static_cast<ULONGLONG>(value));
}

int UtcOffsetMinutes() { return sim::OsFacts::current().utcOffsetMinutes; }

}  // namespace plat

void Sleep(DWORD milliseconds) {
  if (milliseconds == INFINITE) {
    // The condition never holds and the wait has no limit, so an infinite sleep does not return.
    sim::Clock::get().wait(sim::kForever, [] { return false; });
    return;
  }
  sim::Clock::get().sleep(static_cast<sim::Millis>(milliseconds));
}

// The cast keeps the low 32 bits. An interval taken by unsigned DWORD subtraction stays right
// across one wrap.
DWORD GetTickCount() { return static_cast<DWORD>(sim::Clock::get().tick()); }
ULONGLONG GetTickCount64() { return static_cast<ULONGLONG>(sim::Clock::get().tick()); }

void GetSystemTimeAsFileTime(LPFILETIME time) {
  if (time) *time = plat::MakeFileTime(nowFileTime());
}

void GetSystemTime(LPSYSTEMTIME time) {
  if (time) *time = systemTimeFromMs1601(nowFileTime() / kTicksPerMs);
}

void GetLocalTime(LPSYSTEMTIME time) {
  if (!time) return;
  // The sum is signed so that a negative offset close to 1601 shows up as a negative value, which
  // is raised to 0 instead of wrapping to a far future date.
  LONGLONG local = static_cast<LONGLONG>(nowFileTime()) + offsetTicks();
  *time = systemTimeFromMs1601(static_cast<ULONGLONG>(local < 0 ? 0 : local) / kTicksPerMs);
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime) {
  if (!fileTime || !systemTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ULONGLONG v = plat::FileTimeValue(*fileTime);
  if (v > kLargestFileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *systemTime = systemTimeFromMs1601(v / kTicksPerMs);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME fileTime) {
  if (!st || !fileTime) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  year_month_day ymd{year{st->wYear}, month{st->wMonth}, day{st->wDay}};
  // ok() knows month lengths and leap years: 29 February passes for 2024 and fails for 2023. It
  // accepts years before 1601, so the year needs its own test, which also keeps the day count
  // below from going negative.
  if (st->wYear < 1601 || st->wYear > 30827 || !ymd.ok() || st->wHour > 23 ||
      st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  long long days = sys_days{ymd}.time_since_epoch().count() + 134774;  // from 1601-01-01
  // 1601-01-02 at midnight is 1 day, so 86400000 ms and a FILETIME of 864000000000.
  ULONGLONG ms = static_cast<ULONGLONG>(days) * kMsPerDay + st->wHour * 3600000ull +
                 st->wMinute * 60000ull + st->wSecond * 1000ull + st->wMilliseconds;
  *fileTime = plat::MakeFileTime(ms * kTicksPerMs);
  return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
  return shift(fileTime, offsetTicks(), localFileTime) ? TRUE : FALSE;
}

// The opposite shift: with an offset of 60 minutes, local 13:00 becomes 12:00 UTC.
BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime) {
  return shift(localFileTime, -offsetTicks(), fileTime) ? TRUE : FALSE;
}

// Neither pointer is tested, so both must be valid.
LONG CompareFileTime(const FILETIME* first, const FILETIME* second) {
  ULONGLONG a = plat::FileTimeValue(*first);
  ULONGLONG b = plat::FileTimeValue(*second);
  return a < b ? -1 : (a > b ? 1 : 0);
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // One clock millisecond is 10000 counts, so 250 ms add 2500000, which divided by the frequency
  // below is 0.25 s.
  count->QuadPart = static_cast<LONGLONG>(sim::Clock::get().tick()) * static_cast<LONGLONG>(kTicksPerMs);
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Must stay 1000 times kTicksPerMs, or intervals computed from the counter come out in the wrong
  // unit.
  frequency->QuadPart = 10000000;
  return TRUE;
}
