/*
 * Turns stored text into numbers, bytes and clear secrets. Each read starts from
 * ReadProfileIniValue, and the lengths for hex and secrets pass through ReadProfileIniCount, so a
 * stored count can shorten a result but not stretch it past its buffer or its data.
 */
#include "profiles/store/ProfileIniFields.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "profiles/store/HexText.h"
#include "profiles/store/ProfileIniStore.h"

namespace {

// The overwrite must come before Empty, which sets the length the loop runs on to zero.
void Wipe(CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) text.SetAt(i, '\0');
  text.Empty();
}

}  // namespace

int ReadProfileIniInt(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, int defaultValue) {
  const CString text = ReadProfileIniValue(adapterId, kind, section, key);
  if (text.IsEmpty()) return defaultValue;
  // Only empty text takes the default: "12abc" gives 12 and "abc" gives 0.
  return std::atoi(text);
}

int ReadProfileIniCount(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, int low,
                        int high, int defaultValue) {
  // The default is clamped too, so it cannot lie outside low..high.
  return std::clamp(ReadProfileIniInt(adapterId, kind, section, key, defaultValue), low, high);
}

DWORD ReadProfileIniHex(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR dataKey,
                        LPCSTR lengthKey, BYTE* out, DWORD capacity) {
  if (out == nullptr) return 0;
  std::memset(out, 0, capacity);
  // The cap keeps a huge capacity from turning negative as an int, which would put the upper bound
  // below 0 and break the clamp.
  const int stored = ReadProfileIniCount(adapterId, kind, section, lengthKey, 0,
                                         static_cast<int>(std::min<DWORD>(capacity, 0x7FFFFFFF)),
                                         0);
  const CString hex = ReadProfileIniValue(adapterId, kind, section, dataKey);
  // Damaged hex (odd length, a non-hex digit) is refused whole, never half decoded.
  if (!hextext::IsHex(hex.str())) return 0;
  // The smaller of count and pairs wins: 32 digits with a stored 20 give 16 bytes, with a stored 4
  // give 4.
  return static_cast<DWORD>(
      hextext::Decode(hex.str(), std::span<BYTE>(out, static_cast<std::size_t>(stored))));
}

DWORD ReadProfileIniSecret(LPCSTR adapterId, int kind, LPCSTR section, LPCSTR key, LPSTR out,
                           DWORD size, LPCSTR lengthKey) {
  if (out == nullptr || size == 0) return 0;
  CString stored = ReadProfileIniValue(adapterId, kind, section, key);
  CString clear = UnprotectProfileValue(stored);
  std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(clear.GetLength()), size - 1);
  if (lengthKey != nullptr) {
    // The clear length is both limit and default: for 8 characters, a stored 5 gives 5, while 99
    // or no count gives 8.
    const int limit = ReadProfileIniCount(adapterId, kind, section, lengthKey, 0,
                                          clear.GetLength(), clear.GetLength());
    count = std::min<std::size_t>(count, static_cast<std::size_t>(limit));
  }
  std::memcpy(out, clear.GetString(), count);
  out[count] = '\0';
  Wipe(clear);
  return static_cast<DWORD>(count);
}
