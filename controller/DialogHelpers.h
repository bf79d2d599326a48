// Small operations that many dialogs and the controller share.
#pragma once

#include "platform/Platform.h"

// The program's modal message dialog with the given text; returns the dialog result.
INT_PTR ShowMessageBox(LPCSTR text);

// Signal in dBm to a whole percent.
int RssiToPercent(int dbm);
// '0'-'9', 'A'-'F', 'a'-'f' to their value; anything else 255.
BYTE HexDigitValue(char c);
// out[i] = low byte of 16 * digit(text[2i]) + digit(text[2i+1]) for i < count.
void HexToBytes(LPCSTR text, BYTE* out, int count);
// The wireless-mode choice list's index to the mode code; FALSE for an index without one.
BOOL MapWirelessModeIndex(int index, int* code);
// Folds a mode code onto what the adapter supports (5 GHz, 802.11n).
void NormalizeWirelessMode(int* code);
