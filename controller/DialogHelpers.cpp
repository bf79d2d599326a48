/*
 * Gathers small helpers for the dialogs: a modal message, signal and hex conversion, wireless-mode
 * codes, control placement, a busy wait and the lower-pane switch. Mode names travel through
 * numeric codes: a name is looked up in one table, folded by two adapter flags, then turned back
 * into text with the same table. The placement functions build on each other, from a control's
 * rectangle to moving, showing and captioning it.
 */
#include "controller/DialogHelpers.h"

#include <string>

#include "app/CSkylet2007.h"
#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CMessageBoxDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPageProfileDlg.h"

INT_PTR ShowMessageBox(LPCSTR text) {
  CMessageBoxDlg box(NULL);
  box.m_strText = text ? text : "";
  return box.DoModal();
}

int RssiToPercent(int dbm) {
  if (dbm >= -50) return 100;
  // The two slopes meet near -80: -51 gives 29 * 2.6 + 24 = 99.4, cut to 99, -80 gives 24, and -81
  // gives 9 * 2.6 = 23.4, cut to 23.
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
    // A bad digit is not reported, its 255 is simply folded in: "G1" gives 16 * 255 + 1 = 4081,
    // whose low byte is 241. The text must hold 2 * count readable characters, because no
    // terminator is looked for.
    out[i] = static_cast<BYTE>(16 * HexDigitValue(text[2 * i]) + HexDigitValue(text[2 * i + 1]));
  }
}

BOOL MapWirelessModeIndex(int index, int* code) {
  // Index 7 has no mode: its -1 makes the call fail with *code untouched.
  static const int kCodes[] = {1, 0, 3, 4, 2, 5, 6, -1, 8, 9};
  if (index < 0 || index >= static_cast<int>(std::size(kCodes)) || kCodes[index] < 0) {
    return FALSE;
  }
  *code = kCodes[index];
  return TRUE;
}

void NormalizeWirelessMode(int* code) {
  // These two codes are replaced first so that the folds below see the result: 10 becomes 2 and
  // then, without the A band, 0.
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

namespace {

struct ModeName {
  int code;
  const char* name;
};

// In the order names are matched: an empty text is mode 6, and 9 is tried before 8.
constexpr ModeName kModeNames[] = {
    {0, "802.11 B/G mix"},   {1, "802.11 B only"},      {2, "802.11 A only"},
    {3, "802.11 A/B/G mix"}, {4, "802.11 G only"},      {5, "802.11 A/B/G/N mix"},
    {6, ""},                 {9, "802.11 B/G/N mix"},   {8, "802.11 A/N mix"},
};

}  // namespace

int WirelessModeFromName(LPCSTR name) {
  const std::string text = name != NULL ? name : "";
  for (const ModeName& m : kModeNames) {
    if (text == m.name) return m.code;
  }
  return 0;
}

CString WirelessModeName(int code) {
  for (const ModeName& m : kModeNames) {
    if (m.code == code) return CString(m.name);
  }
  // Codes 7 and 10 have no row and land here, so fold a code before naming it:
  // NormalizeWirelessMode turns 7 into 4, which has its own name.
  return CString(kModeNames[0].name);
}

CString NormalizeWirelessModeName(LPCSTR name) {
  int code = WirelessModeFromName(name);
  NormalizeWirelessMode(&code);
  return WirelessModeName(code);
}

RECT GetCtrlClientRect(CWnd* dialog, int controlId) {
  RECT rect = {0, 0, 0, 0};
  if (dialog == NULL || dialog->GetSafeHwnd() == NULL) return rect;
  HWND control = ::GetDlgItem(dialog->GetSafeHwnd(), controlId);
  // The window rectangle comes in screen coordinates, so both corners are converted, each pair of
  // RECT fields being used as a POINT.
  if (control == NULL) return rect;
  ::GetWindowRect(control, &rect);
  ::ScreenToClient(dialog->GetSafeHwnd(), reinterpret_cast<LPPOINT>(&rect.left));
  ::ScreenToClient(dialog->GetSafeHwnd(), reinterpret_cast<LPPOINT>(&rect.right));
  return rect;
}

CtrlPlacement GetCtrlPlacement(CWnd* dialog, int controlId) {
  const RECT r = GetCtrlClientRect(dialog, controlId);
  return CtrlPlacement{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void MoveShowCtrl(CWnd* control, int x, int y, int width, int height, UINT stringId) {
  if (control == NULL || control->GetSafeHwnd() == NULL) return;
  control->MoveWindow(x, y, width, height, TRUE);
  control->ShowWindow(SW_SHOW);
  if (stringId != 0) {
    CString caption;
    caption.LoadString(stringId);
    control->SetWindowText(caption);
  }
}

void ShowControlWithCaption(CWnd* dialog, CWnd* control, UINT stringId) {
  if (control == NULL || control->GetSafeHwnd() == NULL) return;
  // The control must be found in the dialog by its id; otherwise the placement is all zeros and
  // the control is shrunk to nothing.
  const CtrlPlacement p = GetCtrlPlacement(dialog, control->GetDlgCtrlID());
  MoveShowCtrl(control, p.x, p.y, p.width, p.height, stringId);
}

namespace {

long long MillisOfDay() {
  SYSTEMTIME t = {};
  GetLocalTime(&t);
  return ((static_cast<long long>(t.wHour) * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
}

}  // namespace

// Keep ms below 86,399,999, the largest difference two times of day can show, or the loop never
// ends. The thread handles no messages meanwhile. Started at 86,399,900 and read again at 100, the
// time counts as 86,400,100, a difference of 200.
void DelayMs(DWORD ms) {
  const long long start = MillisOfDay();
  for (;;) {
    long long now = MillisOfDay();
    // Past midnight the time of day starts again from zero.
    if (now < start) now += 24LL * 60 * 60 * 1000;
    if (now - start > static_cast<long long>(ms)) return;
  }
}

void CHideDlg::ShowLowerPane(int n) {
  CSkylet2007Dlg* main = m_pMainDlg;
  if (main == NULL || !::IsWindow(main->GetSafeHwnd())) return;
  for (int i = 0; i < kLowerPaneCount; ++i) {
    if (CWnd* pane = main->GetLowerPane(i)) pane->ShowWindow(SW_HIDE);
  }
  m_nLowerPane = n;
  // SendMessage returns only after the click is handled, so the handle is saved now: main must not
  // be dereferenced afterwards until the check has passed.
  if (n == kPaneInvalidIdPw) {
    // The credential prompt belongs to the Profile page: bring it up first.
    const HWND self = main->GetSafeHwnd();
    if (CShadeButtonST* button = main->GetProfileBarButton()) {
      if (::IsWindow(button->GetSafeHwnd())) button->SendMessage(BM_CLICK);
    }
    // The click can show the page host's warning box; its loop may tear the window down.
    if (m_pMainDlg != main || !::IsWindow(self)) return;
    if (CWnd* page = main->GetProfilePage()) page->ShowWindow(SW_SHOW);
  }
  if (CWnd* pane = main->GetLowerPane(n)) pane->ShowWindow(SW_SHOW);
}
