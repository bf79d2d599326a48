/*
 * Checks and draws WPS PINs; both rest on the same checksum routine, so a drawn PIN passes the
 * check once written with eight digits.
 */
#include "advanced/WpsPin.h"

#include <cstring>

#include "advanced/CPageWPSDlg.h"

int CPageWPSDlg::ComputePinChecksum(ULONG sevenDigits) {
  ULONG n = sevenDigits % 10000000;
  int sum = 0;
  // From the least significant digit: d7, d6, ... d1; the odd positions from the top weigh 3.
  for (int position = 7; position >= 1; --position) {
    const int digit = static_cast<int>(n % 10);
    n /= 10;
    sum += (position % 2 == 1) ? 3 * digit : digit;
  }
  // For 1234567 the sum is 3*(1+3+5+7) + (2+4+6) = 60; the outer % 10 turns the resulting 10 into
  // 0, giving 12345670.
  return (10 - sum % 10) % 10;
}

BOOL IsValidWpsPin(LPCSTR text, ULONG* value) {
  if (text == NULL || std::strlen(text) != 8) return FALSE;
  ULONG n = 0;
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return FALSE;
    n = n * 10 + static_cast<ULONG>(text[i] - '0');
  }
  if (CPageWPSDlg::ComputePinChecksum(n / 10) != static_cast<int>(n % 10)) return FALSE;
  if (value != NULL) *value = n;
  return TRUE;
}

BOOL FillRandomBytes(BYTE* out, ULONG length) {
  if (BCRYPT_SUCCESS(BCryptGenRandom(NULL, out, length, BCRYPT_USE_SYSTEM_PREFERRED_RNG))) return TRUE;
  std::memset(out, 0, length);
  return FALSE;
}

BOOL CPageWPSDlg::GenerateRandomPin(ULONG* pin) {
  BYTE b[3] = {};
  if (!FillRandomBytes(b, sizeof b)) return FALSE;
  // Leading zeros do not survive in the number: a draw of 42 yields 420, which as PIN text is
  // 00000420.
  const ULONG n = ((static_cast<ULONG>(b[0]) << 16) | (static_cast<ULONG>(b[1]) << 8) | b[2]) % 10000000;
  *pin = n * 10 + static_cast<ULONG>(ComputePinChecksum(n));
  return TRUE;
}
