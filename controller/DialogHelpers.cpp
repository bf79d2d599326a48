#include "controller/DialogHelpers.h"

#include "app/CSkylet2007.h"
#include "controller/CoreGlobals.h"

INT_PTR ShowMessageBox(LPCSTR text) {
  // The program's own message dialog takes this place once it exists; until then the
  // system message box carries the same text, owned by the main window of the program.
  CWnd* owner = AfxGetMainWnd();
  return ::MessageBoxA(owner ? owner->GetSafeHwnd() : NULL, text, kMainWindowCaption,
                       MB_OK | MB_ICONINFORMATION);
}

int RssiToPercent(int dbm) {
  if (dbm >= -50) return 100;
  if (dbm >= -80) return static_cast<int>((dbm + 80) * 2.6 + 24);
  if (dbm >= -90) return static_cast<int>((dbm + 90) * 2.6);
  return 0;
}

BYTE HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<BYTE>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<BYTE>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<BYTE>(c - 'a' + 10);
  return 255;
}

void HexToBytes(LPCSTR text, BYTE* out, int count) {
  for (int i = 0; i < count; ++i) {
    out[i] = static_cast<BYTE>(16 * HexDigitValue(text[2 * i]) + HexDigitValue(text[2 * i + 1]));
  }
}

BOOL MapWirelessModeIndex(int index, int* code) {
  static const int kCodes[] = {1, 0, 3, 4, 2, 5, 6, -1, 8, 9};
  if (index < 0 || index >= static_cast<int>(std::size(kCodes)) || kCodes[index] < 0) {
    return FALSE;
  }
  *code = kCodes[index];
  return TRUE;
}

void NormalizeWirelessMode(int* code) {
  if (*code == 7) *code = 4;
  else if (*code == 10) *code = 2;
  if (!g_bABandSupported) {
    if (*code == 2 || *code == 3) *code = 0;
    else if (*code == 5 || *code == 8) *code = 9;
  }
  if (!g_b11nFamily) {
    if (*code == 5) *code = 3;
    else if (*code == 6 || *code == 9) *code = 0;
    else if (*code == 8) *code = 2;
  }
}
