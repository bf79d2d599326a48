// The dialog manager: keyboard navigation (IsDialogMessage), tab and group order, default
// push button tracking.
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace {

HWND ThreadTimeFocus() { return GetFocus(); }

// Looks only at the window's own bits, not at its ancestors, so controls of a dialog that is not
// shown yet still count as usable.
bool Usable(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }

// Every control under parent in dialog order; children that are control parents (nested
// DS_CONTROL dialogs) are entered, not listed.
void Flatten(Window& parent, std::vector<Window*>* out) {
  // Hidden and disabled controls are listed too, so that a current control that was just disabled
  // still has a place to search from; callers filter the result. A hidden or disabled control
  // parent drops out with everything inside it. The caller must hold the table lock.
  for (auto& c : parent.children) {
    if (c->exStyle & WS_EX_CONTROLPARENT) {
      if (Usable(*c)) Flatten(*c, out);
      continue;
    }
    out->push_back(c.get());
  }
}

bool IsTabStop(const Window& w) { return Usable(w) && (w.style & WS_TABSTOP); }

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  auto dlg = Lookup(dialog);
  if (!dlg) return nullptr;
  auto lock = LockTable();
  std::vector<Window*> order;
  Flatten(*dlg, &order);
  if (order.empty()) return nullptr;
  const int n = static_cast<int>(order.size());
  // Stays -1 also when the control is not in the list, such as the inner window of a compound
  // control; the search then starts from the end of the order as if no control was given.
  int start = -1;
  if (control) {
    for (int i = 0; i < n; ++i) {
      if (order[static_cast<size_t>(i)]->hwnd == control) start = i;
    }
  }
  if (start < 0) {
    // No current control: the first (or last) tab stop.
    for (int k = 0; k < n; ++k) {
      Window* c = order[static_cast<size_t>(previous ? n - 1 - k : k)];
      if (IsTabStop(*c)) return c->hwnd;
    }
    return nullptr;
  }
  for (int k = 1; k <= n; ++k) {
    // The double remainder keeps the index in range when stepping back: with n = 4 and start = 0,
    // the first step gives (-1 % 4 + 4) % 4 = 3. Since k runs up to n, the starting control is
    // tried last, so a lone tab stop returns itself.
    int i = ((previous ? start - k : start + k) % n + n) % n;
    Window* c = order[static_cast<size_t>(i)];
    if (IsTabStop(*c)) return c->hwnd;
  }
  return nullptr;
}

// Moves inside one group and wraps at its ends. Unlike the tab search it looks only at direct
// siblings of the control, not at the flattened order.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  auto dlg = Lookup(dialog);
  if (!dlg) return nullptr;
  auto ctl = control ? LookupQuiet(control) : nullptr;
  auto lock = LockTable();
  if (!ctl) {
    std::vector<Window*> order;
    Flatten(*dlg, &order);
    for (Window* c : order) {
      if (Usable(*c)) return c->hwnd;
    }
    return nullptr;
  }
  if (!ctl->parent) return control;
  auto& siblings = ctl->parent->children;
  const int n = static_cast<int>(siblings.size());
  int at = 0;
  for (int i = 0; i < n; ++i) {
    if (siblings[static_cast<size_t>(i)].get() == ctl.get()) at = i;
  }
  // The group runs from the control with WS_GROUP at or before this one to the next WS_GROUP.
  int first = at;
  while (first > 0 && !(siblings[static_cast<size_t>(first)]->style & WS_GROUP)) --first;
  // Starts one past the control, so its own WS_GROUP opens the group instead of closing it.
  int end = at + 1;
  while (end < n && !(siblings[static_cast<size_t>(end)]->style & WS_GROUP)) ++end;
  const int size = end - first;
  for (int k = 1; k < size; ++k) {
    // Offsets are taken from the start of the group. For a group at indexes 2 to 4 with the
    // control at 2, stepping back gives 2 + ((0 - 1) % 3 + 3) % 3 = 4. The loop stops short of a
    // full turn, and the control itself is the answer when no other member is usable.
    int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
    Window* c = siblings[static_cast<size_t>(i)].get();
    if (Usable(*c)) return c->hwnd;
  }
  return control;
}

namespace plat::wm {

// Brings the button styles in line with a focus that has already moved. Buttons whose style is
// already right get no message, so they are not redrawn for nothing.
void DialogFocusChanged(HWND dialog, HWND newFocus) {
  LRESULT code = SendMessageA(newFocus, WM_GETDLGCODE, 0, 0);
  LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  HWND defButton = HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID
                       ? GetDlgItem(dialog, LOWORD(static_cast<DWORD_PTR>(def)))
                       : nullptr;
  // A focused push button is the default while it has the focus; elsewhere the dialog's
  // default button is.
  HWND shouldBeDefault = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ? newFocus : defButton;
  // The handles are copied under the lock and the messages sent after it is released, because the
  // handlers run window procedures that may change the child list.
  std::vector<HWND> buttons;
  {
    auto dlg = LookupQuiet(dialog);
    if (!dlg) return;
    auto lock = LockTable();
    for (auto& c : dlg->children) buttons.push_back(c->hwnd);
  }
  for (HWND b : buttons) {
    LRESULT bc = SendMessageA(b, WM_GETDLGCODE, 0, 0);
    if (b == shouldBeDefault && (bc & DLGC_UNDEFPUSHBUTTON)) {
      SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (b != shouldBeDefault && (bc & DLGC_DEFPUSHBUTTON)) {
      SendMessageA(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
  }
}

}  // namespace plat::wm

// FALSE means that the message belongs to another window and the caller must dispatch it. TRUE
// means that it is finished, either turned into navigation or translated and dispatched at the end
// of this function.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  switch (msg->message) {
    case WM_KEYDOWN: {
      LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
      // A break in this switch leads to the normal dispatch below, so a control that claims a key
      // receives it as an ordinary message.
      if (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          // With lParam 0, wParam is a direction, 1 for the previous control. With lParam 1, as in
          // the arrow case, wParam is the control's handle.
          SendMessageA(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
          return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
          if (code & DLGC_WANTARROWS) break;
          bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(dialog, msg->hwnd, back ? TRUE : FALSE);
          // The group search returns the same control when there is nowhere to go; the key is then
          // used up without effect.
          if (next && next != msg->hwnd) {
            LRESULT nc = SendMessageA(next, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
            if (nc & DLGC_RADIOBUTTON) {
              // Arrowing onto an automatic radio button checks it.
              SetFocus(next);
              // The click is sent only when the button is still unchecked, since gaining the focus
              // may already have checked it.
              if ((GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                  SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED) {
                SendMessageA(next, BM_CLICK, 0, 0);
              }
            } else {
              SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
            }
          }
          return TRUE;
        }
        case VK_ESCAPE:
        case VK_CANCEL:
          // Sent even if the dialog has no cancel button; lParam is then null.
          SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
          return TRUE;
        case VK_RETURN: {
          HWND focus = ThreadTimeFocus();
          // A focused push button takes Enter before the dialog's default id is considered.
          if (focus && IsChild(dialog, focus) &&
              (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return TRUE;
          }
          LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
          if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID) {
            int id = LOWORD(static_cast<DWORD_PTR>(def));
            HWND button = GetDlgItem(dialog, id);
            // A disabled default button swallows Enter, while an id without a control still sends
            // its command.
            if (!button || IsWindowEnabled(button)) {
              SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
            }
          } else {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
          }
          return TRUE;
        }
        default:
          break;
      }
      break;
    }
    case WM_CHAR: {
      LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) break;
      // Tab, Enter and Escape did their work on WM_KEYDOWN.
      if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B) return TRUE;
      break;
    }
    default:
      break;
  }
  TranslateMessage(msg);
  DispatchMessageA(msg);
  return TRUE;
}
