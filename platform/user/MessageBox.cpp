// The system message box: a modal dialog of ours built from a template made on the spot.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace {

// Shows a message box by describing it as an in-memory dialog template, then running that as a
// modal dialog with a BoxState on the caller's stack. BoxProc receives the state in WM_INITDIALOG,
// records the window in the shared lists and has FitToText size the box once the label has its
// font. A command carrying one of the box's own button ids ends the dialog, and that id becomes
// the return value. The lists of shown boxes and their icons are shared between threads under
// g_boxMutex, which the two query functions at the end also take.
struct ButtonSpec {
  int id;
  const char* text;
};

// The order of buttons is the screen order, the tab order and the order the MB_DEFBUTTON index
// counts in.
struct BoxKind {
  UINT type;
  std::vector<ButtonSpec> buttons;
};

// The buttons of each MB_ type, left to right.
const BoxKind kKinds[] = {
    {MB_OK, {{IDOK, "OK"}}},
    {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
    {MB_ABORTRETRYIGNORE, {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}},
    {MB_YESNOCANCEL, {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}},
    {MB_YESNO, {{IDYES, "&Yes"}, {IDNO, "&No"}}},
    {MB_RETRYCANCEL, {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}},
    {MB_CANCELTRYCONTINUE, {{IDCANCEL, "Cancel"}, {IDTRYAGAIN, "&Try Again"}, {IDCONTINUE, "&Continue"}}},
};

constexpr int kIconId = 20;

// The box's layout in dialog units: margins, the icon, the widest the text may run before
// it wraps, the least it takes, and the button row.
constexpr short kMargin = 7;
constexpr short kIconW = 21, kIconH = 20;
constexpr short kMaxTextW = 300, kMinTextW = 60;
constexpr short kButtonW = 50, kButtonH = 14, kButtonGap = 4;

// Lives on MessageBoxA's stack; the pointer kept in the dialog stays good because the modal call
// returns only after the box has ended.
struct BoxState {
  UINT type = 0;
  std::string text;
  bool hasCancel = false;
  std::vector<int> ids;
  int defaultId = IDOK;
};

std::mutex g_boxMutex;
std::vector<HWND> g_boxes;            // shown boxes, innermost last
// The MB_ICONMASK bits of each shown box, 0 for none; entries come and go together with those of
// g_boxes.
std::map<HWND, int> g_boxIcons;

// Dialog units of the box as pixels, across and down.
int UnitsX(HWND box, int units) {
  // MapDialogRect scales by the dialog's own font: with a base width of 6 pixels, 50 units across
  // are 50 * 6 / 4 = 75 pixels.
  RECT r{0, 0, units, 0};
  MapDialogRect(box, &r);
  return r.right;
}
int UnitsY(HWND box, int units) {
  RECT r{0, 0, 0, units};
  MapDialogRect(box, &r);
  return r.bottom;
}

// The text's area comes from the text as the label will draw it (its font, broken at words
// within the widest line the box allows, and at its own line breaks), so no line is cut;
// the icon, the buttons and the box itself follow, and the box keeps its centre.
void FitToText(HWND box, const BoxState& state) {
  HWND label = GetDlgItem(box, plat::kMessageBoxTextId);
  if (!label) return;
  const int margin = UnitsX(box, kMargin);
  const int marginY = UnitsY(box, kMargin);
  // The limit in units grows with the font, so five eighths of the screen caps it too: 500 pixels
  // on an 800-pixel screen.
  const int maxWidth = std::min(UnitsX(box, kMaxTextW), GetSystemMetrics(SM_CXSCREEN) * 5 / 8);
  RECT text{0, 0, maxWidth, 0};
  HDC dc = GetDC(label);
  // A fresh DC holds the default font; measuring without the label's own would break lines in
  // other places than the label does.
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
  // An empty text is measured as one space so the label still gets the height of a line.
  // DT_NOPREFIX matches the label's SS_NOPREFIX, so an ampersand is counted as a visible
  // character.
  DrawTextA(dc, state.text.empty() ? " " : state.text.c_str(), -1, &text,
            DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_LEFT);
  SelectObject(dc, oldFont);
  ReleaseDC(label, dc);
  const int textW = std::max<int>(text.right, UnitsX(box, kMinTextW));
  const int textH = static_cast<int>(text.bottom);
  const bool icon = GetDlgItem(box, kIconId) != nullptr;
  const int textX = icon ? margin + UnitsX(box, kIconW) + margin : margin;
  const int contentH = std::max(textH, icon ? UnitsY(box, kIconH) : 0);
  std::vector<HWND> buttons;
  for (int id : state.ids) {
    if (HWND b = GetDlgItem(box, id)) buttons.push_back(b);
  }
  const int buttonW = UnitsX(box, kButtonW), buttonH = UnitsY(box, kButtonH), gap = UnitsX(box, kButtonGap);
  const int count = static_cast<int>(buttons.size());
  // Three buttons of 75 pixels with gaps of 6 take 3 * 75 + 2 * 6 = 237; the box is then as wide
  // as the wider of this row and the text.
  const int rowW = count * buttonW + std::max(0, count - 1) * gap;
  const int clientW = std::max(textX + textW + margin, rowW + 2 * margin);
  const int rowY = marginY + contentH + marginY;
  const int clientH = rowY + buttonH + marginY;
  MoveWindow(label, textX, marginY, textW, textH, FALSE);
  int x = (clientW - rowW) / 2;
  for (HWND b : buttons) {
    MoveWindow(b, x, rowY, buttonW, buttonH, FALSE);
    x += buttonW + gap;
  }
  RECT frame{0, 0, clientW, clientH};
  // Grows the client rectangle outwards by the frame, so left and top turn negative and the
  // window's size is the difference of the edges.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(box, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongA(box, GWL_EXSTYLE)));
  RECT now{};
  GetWindowRect(box, &now);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  const int left = (now.left + now.right) / 2 - w / 2, top = (now.top + now.bottom) / 2 - h / 2;
  // A box bigger than the screen is pinned at 0, which keeps its caption in view and lets the
  // right or bottom run off instead.
  SetWindowPos(box, nullptr, std::max(0, left), std::max(0, top), w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Null for messages that come before WM_INITDIALOG has stored the pointer.
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<BoxState*>(lParam);
      SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
      {
        // The lock ends with this block, before the calls below send messages: the mutex is not
        // recursive, and a handler that asked for the active box would deadlock.
        std::lock_guard lock(g_boxMutex);
        g_boxes.push_back(hwnd);
        g_boxIcons[hwnd] = static_cast<int>(state->type & MB_ICONMASK);
      }
      FitToText(hwnd, *state);
      if (HWND def = GetDlgItem(hwnd, state->defaultId)) {
        SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(def), TRUE);
      }
      MessageBeep(state->type & MB_ICONMASK);
      // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
      // first button.
      return FALSE;
    }
    case WM_COMMAND: {
      if (!state) return FALSE;
      int id = LOWORD(wParam);
      if (id == IDCANCEL && !state->hasCancel) {
        // Without a Cancel button, Escape only answers a lone OK.
        if ((state->type & MB_TYPEMASK) == MB_OK) EndDialog(hwnd, IDOK);
        return TRUE;
      }
      // Only the box's own buttons may end it; a command from any other id is swallowed.
      if (std::find(state->ids.begin(), state->ids.end(), id) != state->ids.end()) {
        EndDialog(hwnd, id);
      }
      return TRUE;
    }
    case WM_DESTROY: {
      std::lock_guard lock(g_boxMutex);
      // Removed by value, not popped, since boxes on different threads can close in any order.
      g_boxes.erase(std::remove(g_boxes.begin(), g_boxes.end(), hwnd), g_boxes.end());
      g_boxIcons.erase(hwnd);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const BoxKind* kind = nullptr;
  for (const BoxKind& k : kKinds) {
    if (k.type == (type & MB_TYPEMASK)) kind = &k;
  }
  // A type value outside the table, such as 7, fails here before any window is made.
  if (!kind) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BoxState state;
  state.type = type;
  for (const ButtonSpec& b : kind->buttons) {
    state.ids.push_back(b.id);
    if (b.id == IDCANCEL) state.hasCancel = true;
  }
  // MB_DEFBUTTON2 is 0x100, so the shift gives index 1. An index past the end falls back to the
  // last button: MB_DEFBUTTON3 on a Yes/No box gives min(2, 1) = 1.
  size_t defIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, kind->buttons.size() - 1);
  state.defaultId = kind->buttons[defIndex].id;

  // The template places everything for one line of text; WM_INITDIALOG fits the box to the
  // text once its font is known.
  const std::string body = text ? text : "";
  state.text = body;
  const bool icon = (type & MB_ICONMASK) != 0;
  const short margin = kMargin;
  const short iconW = kIconW, iconH = kIconH;
  const short textX = static_cast<short>(icon ? margin + iconW + margin : margin);
  const short textW = kMinTextW;
  const short textH = 8;
  const short buttonW = kButtonW, buttonH = kButtonH, gap = kButtonGap;
  const short count = static_cast<short>(kind->buttons.size());
  const short rowW = static_cast<short>(count * buttonW + (count - 1) * gap);
  // For OK and Cancel without an icon the row is 2 * 50 + 4 = 104 units; 104 + 14 beats the text's
  // 7 + 60 + 7, so the width is 118.
  const short width = std::max<short>(static_cast<short>(textX + textW + margin),
                                      static_cast<short>(rowW + 2 * margin));
  const short rowY = static_cast<short>(margin + std::max(textH, icon ? iconH : short(0)) + margin);

  res::DialogTemplate t;
  // DS_CENTER places the provisional box, and FitToText then resizes it about that same centre.
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_VISIBLE;
  t.exStyle = (type & MB_TOPMOST) ? WS_EX_TOPMOST : 0;
  t.cx = width;
  t.cy = static_cast<short>(rowY + buttonH + margin);
  t.caption = caption ? caption : "Error";
  t.fontFace = "MS Shell Dlg";
  t.pointSize = 8;
  if (icon) {
    res::DialogItem i;
    i.id = kIconId;
    i.className = "STATIC";
    i.style = WS_CHILD | WS_VISIBLE | SS_ICON;
    i.x = margin;
    i.y = margin;
    i.cx = iconW;
    i.cy = iconH;
    t.items.push_back(i);
  }
  res::DialogItem label;
  label.id = plat::kMessageBoxTextId;
  label.className = "STATIC";
  label.text = body;
  label.style = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
  label.x = textX;
  label.y = margin;
  label.cx = textW;
  label.cy = textH;
  t.items.push_back(label);
  short x = static_cast<short>((width - rowW) / 2);
  for (size_t i = 0; i < kind->buttons.size(); ++i) {
    res::DialogItem b;
    b.id = kind->buttons[i].id;
    b.className = "BUTTON";
    b.text = kind->buttons[i].text;
    // Only the first button opens a group, so the arrow keys move among all the buttons.
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
              (i == defIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | (i == 0 ? WS_GROUP : 0);
    b.x = x;
    b.y = rowY;
    b.cx = buttonW;
    b.cy = buttonH;
    t.items.push_back(b);
    x = static_cast<short>(x + buttonW + gap);
  }
  INT_PTR r = DialogBoxIndirectParamA(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&state));
  // A negative result means the dialog failed; it becomes 0, MessageBox's failure value, which no
  // button id uses.
  return r < 0 ? 0 : static_cast<int>(r);
}

namespace plat {

// The box opened last on any thread, or null when none is shown.
HWND ActiveMessageBox() {
  std::lock_guard lock(g_boxMutex);
  return g_boxes.empty() ? nullptr : g_boxes.back();
}

// Returns -1 for a window that is not a shown box, which keeps it apart from 0, a box without an
// icon.
int MessageBoxIcon(HWND hwnd) {
  std::lock_guard lock(g_boxMutex);
  auto it = g_boxIcons.find(hwnd);
  return it == g_boxIcons.end() ? -1 : it->second;
}

}  // namespace plat
