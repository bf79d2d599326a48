// The built-in control classes. Each file registers its class with a small window procedure
// that keeps the state the dialog manager and the framework rely on (check state, default
// push button, item lists, selection); drawing goes through BeginPaint and the GDI layer.
#pragma once

#include "platform/user/UserInternal.h"

namespace plat::wm::controls {

void RegisterButton();
void RegisterStatic();
void RegisterEdit();
void RegisterComboBox();
void RegisterListBox();
void RegisterScrollBar();
void RegisterListView();
void RegisterTrackbar();
void RegisterProgress();
void RegisterUpDown();
void RegisterTooltips();

// Registers a built-in class (CS_GLOBALCLASS; UnregisterClass refuses it).
void RegisterBuiltIn(const char* name, WNDPROC proc, UINT style,
                     std::function<bool(const Window&)> hitTransparent = {}, int wndExtra = 0);

// WM_COMMAND with the control's id and a notification code, sent to its parent.
void NotifyParent(HWND control, WORD code);

// The lines a wheel message scrolls: whole notches of WHEEL_DELTA times the user's wheel
// lines (SPI_GETWHEELSCROLLLINES); what a partial delta leaves over waits in remainder for the
// next one, and turning the wheel the other way starts afresh. Positive: towards the top.
// pageLines stands in when the setting asks for a page per notch.
int WheelLines(int& remainder, int delta, int pageLines);
// The thumb position a WM_VSCROLL / WM_HSCROLL SB_THUMBTRACK or SB_THUMBPOSITION names: the
// bar's tracking position while it is dragged (all 32 bits), else the message's HIWORD.
int ThumbPos(HWND hwnd, int bar, WPARAM wParam);

// Paints nothing of its own yet: validates the update region through BeginPaint/EndPaint.
LRESULT PaintThrough(HWND hwnd);

// The control's state, made on first use.
template <class T>
T& StateOf(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  static T dead;  // a destroyed control's calls land here harmlessly
  if (!w) return dead;
  auto lock = LockTable();
  if (!w->control) w->control = std::make_unique<T>();
  T* s = w->controlAs<T>();
  return s ? *s : dead;
}

}  // namespace plat::wm::controls
