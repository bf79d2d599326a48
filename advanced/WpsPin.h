// Wi-Fi Protected Setup PINs: eight digits whose last is the checksum of the first seven.
#pragma once

#include "platform/Platform.h"

// Exactly eight decimal digits whose last is the checksum of the first seven
// (CPageWPSDlg::ComputePinChecksum).
BOOL IsValidWpsPin(LPCSTR text, ULONG* value);
// length bytes from the system's cryptographic generator; FALSE when it fails (out is then
// zeroed, never left holding a guessable value).
BOOL FillRandomBytes(BYTE* out, ULONG length);
