// The dialog class's window procedure: calls the DLGPROC, then the default dialog handling.
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace plat::wm {
DialogInfo& DialogOf(Window& w);
}

namespace {

// Messages whose DLGPROC return value is the result itself, not DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return true;
    default:
      return false;
  }
}

void RestoreFocus(HWND dlg, Window& w) {
  HWND target = DialogOf(w).savedFocus;
  // The saved control may have been destroyed, moved to another parent or disabled since. The
  // first tab stop then takes its place, and with no tab stop the focus stays where it is.
  if (!target || !IsWindow(target) || !IsChild(dlg, target) || !IsWindowEnabled(target)) {
    target = GetNextDlgTabItem(dlg, nullptr, FALSE);
  }
  if (target) SetFocus(target);
}

void SaveFocus(HWND dlg, Window& w) {
  HWND focus = GetFocus();
  if (focus && IsChild(dlg, focus)) DialogOf(w).savedFocus = focus;
}

void SetDefaultId(HWND dlg, Window& w, int id) {
  DialogInfo& info = DialogOf(w);
  int old = info.defId;
  // Stored before any message goes out, so a DM_GETDEFID sent by a handler meanwhile sees the new
  // id.
  info.defId = id;
  if (old && old != id) {
    if (HWND b = GetDlgItem(dlg, old)) {
      // Asking for the dialog code first means just a button that now shows the default look is
      // restyled; a control of another kind with this id is left alone.
      if (SendMessageA(b, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
        SendMessageA(b, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      }
    }
  }
  if (HWND b = GetDlgItem(dlg, id)) {
    if (SendMessageA(b, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) {
      SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
  }
}

LRESULT DefaultDialogHandling(HWND dlg, Window& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      const plat::PaintHooks& hooks = plat::GetPaintHooks();
      if (hooks.eraseBackground && wParam) {
        hooks.eraseBackground(dlg, reinterpret_cast<HDC>(wParam), GetSysColorBrush(COLOR_BTNFACE));
      }
      return 1;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus(dlg, w);
      } else {
        RestoreFocus(dlg, w);
      }
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dlg, w);
      return 0;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(dlg, w);
      return DefWindowProcA(dlg, msg, wParam, lParam);
    case DM_SETDEFID:
      SetDefaultId(dlg, w, static_cast<int>(wParam));
      return TRUE;
    case DM_GETDEFID: {
      int id = DialogOf(w).defId;
      // The flag in the high word tells a real id from none: id 1 gives MAKELONG(1, DC_HASDEFID),
      // no default gives plain 0.
      return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // The low word of lParam decides what wParam is: a control's handle when nonzero, otherwise
      // a direction, where nonzero goes to the previous tab stop.
      if (LOWORD(static_cast<DWORD_PTR>(lParam))) {
        target = reinterpret_cast<HWND>(wParam);
      } else {
        HWND current = GetFocus();
        if (current && !IsChild(dlg, current)) current = nullptr;
        target = GetNextDlgTabItem(dlg, current, wParam != 0);
      }
      if (target && IsWindow(target)) {
        if (SendMessageA(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) {
          // The range 0 to -1 selects the whole text, so typing after tabbing into an edit field
          // replaces it.
          SendMessageA(target, EM_SETSEL, 0, -1);
        }
        SetFocus(target);
        DialogFocusChanged(dlg, target);
      }
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(DialogOf(w).font);
    case WM_CLOSE:
      // Closing acts like a click on Cancel, so the DLGPROC decides what happens. It is posted and
      // therefore runs after WM_CLOSE has returned; lParam is null when the dialog has no such
      // button.
      PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
      return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORMSGBOX:
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
      return DefWindowProcA(dlg, msg, wParam, lParam);
  }
}

}  // namespace

LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto w = LookupQuiet(dlg);
  if (!w) return 0;
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dlg, DWLP_DLGPROC));
  // Cleared so that a DLGPROC which returns TRUE without setting a result does not hand back one
  // from an earlier message. A message sent to the dialog from inside the DLGPROC clears it as
  // well, so the result should be set last.
  if (IsWindow(dlg)) SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
  INT_PTR handled = proc ? proc(dlg, msg, wParam, lParam) : 0;
  // The shared pointer keeps the Window readable after the DLGPROC has destroyed it. Default
  // handling is then skipped and the result is not read from the dead handle.
  if (handled || w->destroyed) {
    if (ReturnsDirectly(msg)) return handled;
    return w->destroyed ? 0 : GetWindowLongPtrA(dlg, DWLP_MSGRESULT);
  }
  // FALSE here is an answer from the DLGPROC, not a sign that default handling is wanted.
  if (msg == WM_INITDIALOG) return 0;
  return DefaultDialogHandling(dlg, *w, msg, wParam, lParam);
}
