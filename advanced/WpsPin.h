// Wi-Fi Protected Setup PINs: eight digits whose last is the checksum of the first seven.
#pragma once

#include "platform/Platform.h"

// The checksum digit of a 7-digit number: 3 times the sum of digits 1, 3, 5, 7 (from the most
// significant) plus the sum of digits 2, 4, 6, subtracted from the next multiple of ten.
int ComputeWpsPinChecksum(ULONG sevenDigits);
// Exactly eight decimal digits whose last is the checksum of the first seven.
BOOL IsValidWpsPin(LPCSTR text, ULONG* value);
// length bytes from the system's cryptographic generator; FALSE when it fails (out is then
// zeroed, never left holding a guessable value).
BOOL FillRandomBytes(BYTE* out, ULONG length);
// A fresh PIN: a random 7-digit number and its checksum. FALSE when no random bytes came.
BOOL GenerateRandomWpsPin(ULONG* pin);
