// The system message box: a modal dialog of ours built from a template made on the spot.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace {

struct ButtonSpec {
  int id;
  const char* text;
};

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

struct BoxState {
  UINT type = 0;
  bool hasCancel = false;
  std::vector<int> ids;
  int defaultId = IDOK;
};

std::mutex g_boxMutex;
std::vector<HWND> g_boxes;            // shown boxes, innermost last
std::map<HWND, int> g_boxIcons;

INT_PTR CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<BoxState*>(lParam);
      SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
      {
        std::lock_guard lock(g_boxMutex);
        g_boxes.push_back(hwnd);
        g_boxIcons[hwnd] = static_cast<int>(state->type & MB_ICONMASK);
      }
      if (HWND def = GetDlgItem(hwnd, state->defaultId)) {
        SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(def), TRUE);
      }
      MessageBeep(state->type & MB_ICONMASK);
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
      if (std::find(state->ids.begin(), state->ids.end(), id) != state->ids.end()) {
        EndDialog(hwnd, id);
      }
      return TRUE;
    }
    case WM_DESTROY: {
      std::lock_guard lock(g_boxMutex);
      g_boxes.erase(std::remove(g_boxes.begin(), g_boxes.end(), hwnd), g_boxes.end());
      g_boxIcons.erase(hwnd);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\n') {
      out.emplace_back();
    } else if (c != '\r') {
      out.back() += c;
    }
  }
  return out;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const BoxKind* kind = nullptr;
  for (const BoxKind& k : kKinds) {
    if (k.type == (type & MB_TYPEMASK)) kind = &k;
  }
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
  size_t defIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, kind->buttons.size() - 1);
  state.defaultId = kind->buttons[defIndex].id;

  // Layout in dialog units: average character 4 wide, lines 8 high.
  const std::string body = text ? text : "";
  std::vector<std::string> lines = Lines(body);
  size_t longest = 0;
  for (auto& l : lines) longest = std::max(longest, l.size());
  const bool icon = (type & MB_ICONMASK) != 0;
  const short margin = 7;
  const short iconW = 21, iconH = 20;
  const short textX = static_cast<short>(icon ? margin + iconW + margin : margin);
  const short textW = static_cast<short>(std::clamp<size_t>(longest * 4 + 4, 60, 300));
  const short textH = static_cast<short>(std::max<size_t>(lines.size(), 1) * 8);
  const short buttonW = 50, buttonH = 14, gap = 4;
  const short count = static_cast<short>(kind->buttons.size());
  const short rowW = static_cast<short>(count * buttonW + (count - 1) * gap);
  const short width = std::max<short>(static_cast<short>(textX + textW + margin),
                                      static_cast<short>(rowW + 2 * margin));
  const short rowY = static_cast<short>(margin + std::max(textH, icon ? iconH : short(0)) + margin);

  res::DialogTemplate t;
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
  return r < 0 ? 0 : static_cast<int>(r);
}

namespace plat {

HWND ActiveMessageBox() {
  std::lock_guard lock(g_boxMutex);
  return g_boxes.empty() ? nullptr : g_boxes.back();
}

int MessageBoxIcon(HWND hwnd) {
  std::lock_guard lock(g_boxMutex);
  auto it = g_boxIcons.find(hwnd);
  return it == g_boxIcons.end() ? -1 : it->second;
}

}  // namespace plat
