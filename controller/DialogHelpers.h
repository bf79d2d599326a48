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
// The wireless-mode display names: name to code (exact match; no match is 0), code to name
// (7 and unknown codes are the B/G mix), and a name folded onto the adapter through its code.
int WirelessModeFromName(LPCSTR name);
CString WirelessModeName(int code);
CString NormalizeWirelessModeName(LPCSTR name);

// ---- Control placement ------------------------------------------------------------------------
// The control's window rectangle in the dialog's client coordinates (empty without it).
RECT GetCtrlClientRect(CWnd* dialog, int controlId);
struct CtrlPlacement {
  int x;
  int y;
  int width;
  int height;
};
CtrlPlacement GetCtrlPlacement(CWnd* dialog, int controlId);
// Moves the control there (repainting) and shows it; a nonzero string id sets its caption.
void MoveShowCtrl(CWnd* control, int x, int y, int width, int height, UINT stringId);
// MoveShowCtrl at the control's current place in the dialog.
void ShowControlWithCaption(CWnd* dialog, CWnd* control, UINT stringId);

// Busy-waits until the local time of day has moved on by more than ms milliseconds.
void DelayMs(DWORD ms);
