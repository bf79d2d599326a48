// The window manager's API: windows, classes, messages, timers, dialogs, message boxes and
// the string table loader. ANSI forms carry the "A" suffix; the plain names the program
// calls are inline aliases (the program is an ANSI build). Errors are reported as the
// platform does: return values plus GetLastError (ERROR_INVALID_WINDOW_HANDLE for a dead
// or unknown HWND).
#pragma once

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"
#include "platform/res/ResourceModel.h"
#include "platform/user/WinUserConstants.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL(CALLBACK*)(HWND, LPARAM);
using SENDASYNCPROC = void(CALLBACK*)(HWND, UINT, ULONG_PTR, LRESULT);

// A class registration without a size field or a small icon. Its ten fields repeat in the same
// order inside WNDCLASSEXA, but after cbSize, so the offsets differ and one struct cannot be cast
// to the other.
struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  // CreateWindowExA gives every window of the class this many zero-filled bytes, so a pointer kept
  // there reads as null until the program stores one.
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using WNDCLASS = WNDCLASSA;
using LPWNDCLASSA = WNDCLASSA*;
using LPWNDCLASS = WNDCLASSA*;

struct WNDCLASSEXA {
  // The caller sets this to sizeof(WNDCLASSEXA) before the call; the size is how the platform
  // tells versions of a struct apart.
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
using WNDCLASSEX = WNDCLASSEXA;
using LPWNDCLASSEXA = WNDCLASSEXA*;

// What WM_NCCREATE and WM_CREATE receive through lParam. CreateWindowExA fills it by position, so
// the field order matters: height comes before width and y before x, the reverse of the call's
// parameters. It lives on that function's stack, so a handler must copy what it wants to keep.
struct CREATESTRUCTA {
  // The last argument of CreateWindowEx, handed on unchanged. Window procedures usually take their
  // object pointer from here in WM_NCCREATE and store it in the window.
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  // The style after CreateWindowExA has added its own bits. WS_VISIBLE still shows here if it was
  // asked for, although the window itself is hidden while this struct is being delivered.
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTA;
using LPCREATESTRUCTA = CREATESTRUCTA*;
using LPCREATESTRUCT = CREATESTRUCTA*;

// One queue entry. hwnd is null for a message posted to a thread, so the loop has to handle such a
// message itself: dispatching finds no window procedure for it.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  // The cursor position in screen coordinates when the message was posted, which may differ from
  // where the cursor is when it is handled.
  POINT pt;
};
using LPMSG = MSG*;
using PMSG = MSG*;

// Travels with the WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED messages. Read flags first: with
// SWP_NOMOVE x and y mean nothing, and with SWP_NOSIZE the same holds for cx and cy.
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// Carries both values so that a style-change handler can find the changed bits as styleOld ^
// styleNew.
struct STYLESTRUCT {
  DWORD styleOld;
  DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;

// The window procedure edits this in place during WM_GETMINMAXINFO; a field left alone keeps the
// default that the sender put there.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// Filled by BeginPaint and handed back to EndPaint, so the same instance must live through the
// whole paint. rcPaint is in client coordinates, and a non-zero fErase means that the background
// still has to be erased.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

// A request for leave or hover messages. It is used up when the message is delivered, so a window
// that wants the next one must ask again, usually on the next mouse move.
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// The common head of WM_NOTIFY data. Larger notification structs have it as their first member, so
// a handler checks code here before casting lParam to the larger type.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
using LPNMHDR = NMHDR*;

// Data for WM_COPYDATA. lpData is valid only while the message is being handled, so the receiver
// copies the bytes, and the sender must use SendMessage rather than post it.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};

// Tells an owner-draw parent what to paint in WM_DRAWITEM. Objects selected into hDC have to be
// put back before the handler returns.
struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  // For an empty list this is (UINT)-1, so test for it before using it as an index; only the focus
  // rectangle is left to draw then.
  UINT itemID;
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// CB_GETCOMBOBOXINFO: the field, the arrow button and the windows of a combo box.
struct COMBOBOXINFO {
  // Set to the struct's size before sending CB_GETCOMBOBOXINFO.
  DWORD cbSize;
  RECT rcItem;
  RECT rcButton;
  DWORD stateButton;
  HWND hwndCombo;
  HWND hwndItem;
  HWND hwndList;
};
using PCOMBOBOXINFO = COMBOBOXINFO*;
#ifndef STATE_SYSTEM_PRESSED
// These two are the non-zero values stateButton can take. The guards keep a definition that
// another header supplied earlier.
#define STATE_SYSTEM_PRESSED 0x00000008
#endif
#ifndef STATE_SYSTEM_INVISIBLE
#define STATE_SYSTEM_INVISIBLE 0x00008000
#endif

// Has no window handle, unlike DRAWITEMSTRUCT, so the handler identifies the control by CtlID. It
// writes itemWidth and itemHeight, which the sender reads back.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

// The last chance to free what itemData points to before the item is gone.
struct DELETEITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  HWND hwndItem;
  ULONG_PTR itemData;
};

// Owner-draw control types and states.
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
// ODA_* and ODS_* values are bits, so test them with & rather than ==. A selected item with the
// focus arrives with itemState 0x0011, which equals neither constant.
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010
#define ODS_DEFAULT 0x0020
#define ODS_HOTLIGHT 0x0040
#define ODS_NOFOCUSRECT 0x0200
// Set when the combo box's own field is being drawn rather than a row of its drop-down list, so
// the two can be painted differently.
#define ODS_COMBOBOXEDIT 0x1000

// Dialog templates are the resource model's (compiled from the resource script).
using LPCDLGTEMPLATEA = const res::DialogTemplate*;
using LPCDLGTEMPLATE = LPCDLGTEMPLATEA;

// ---- Classes --------------------------------------------------------------------------------
ATOM RegisterClassA(const WNDCLASSA* wc);
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
// On the platform a class can go only after its last window has gone. CreateWindowExA and the
// destruction path keep the per-class window count for this.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, WNDCLASSA* out);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* out);
// size counts the terminating zero but the returned length does not, so a name that does not fit
// is cut to size - 1 characters.
int GetClassNameA(HWND hwnd, LPSTR buffer, int size);
ULONG_PTR GetClassLongPtrA(HWND hwnd, int index);
// Class values are shared by the windows of the class. A window takes its procedure from the class
// at creation, so replacing the class's procedure leaves existing windows as they were.
ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value);

// ---- Creation and destruction ------------------------------------------------------------------
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId,
                     HINSTANCE instance, LPVOID param);
// Same as CreateWindowExA with no extended style. menuOrId is the control identifier of a child
// window and a menu handle for the others.
inline HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menuOrId,
                          HINSTANCE instance, LPVOID param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menuOrId,
                         instance, param);
}
// Works only on the thread that owns the window; from another thread it fails with
// ERROR_ACCESS_DENIED. Code elsewhere should post the owner a message instead.
BOOL DestroyWindow(HWND hwnd);
// The answer holds only for this moment. Ask again after a call that can run a window procedure,
// since the handler may have destroyed the window.
BOOL IsWindow(HWND hwnd);

// ---- Window procedures -------------------------------------------------------------------------
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// How a subclass passes a message on: proc is the earlier procedure that SetWindowLongPtr returned
// when it was replaced. Calling the window's current procedure instead would recurse.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
// Returns the previous value, which can rightly be 0. To tell that from failure, call
// SetLastError(0) first and check GetLastError afterwards.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLongA(HWND hwnd, int index);
// LONG is 32 bits wide, so a pointer or a window procedure is cut off here in a 64-bit build; use
// the LongPtr form for those.
LONG SetWindowLongA(HWND hwnd, int index, LONG value);
// The window keeps only the handle under this name. Destroying the window does not release what
// the handle refers to, so the program removes and frees it, at the latest in WM_NCDESTROY.
BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE GetPropA(HWND hwnd, LPCSTR name);
HANDLE RemovePropA(HWND hwnd, LPCSTR name);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// ---- Text ------------------------------------------------------------------------------------
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
// size includes the terminating zero. With size 5 the text "Window" comes back as "Wind" and the
// result is 4.
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
// Leaves out the terminating zero, so a buffer for GetWindowTextA needs one more byte than this.
int GetWindowTextLengthA(HWND hwnd);

// ---- Visibility, state, geometry ----------------------------------------------------------------
BOOL ShowWindow(HWND hwnd, int cmd);
// True only if the window and its ancestors all have WS_VISIBLE. A child of a hidden parent
// reports false although its own bit is set.
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
// The result says whether the window was disabled before the call, not whether the call worked.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// flags decide which arguments count. DestroyWindow hides a window by passing zeros for position
// and size along with SWP_NOMOVE, SWP_NOSIZE and SWP_NOZORDER.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
// Gives screen coordinates even for a child, while GetClientRect starts at 0,0. Use ScreenToClient
// or MapWindowPoints before passing the result to MoveWindow for a child.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
BOOL GetClientRect(HWND hwnd, LPRECT rect);
// Turns a wanted client rectangle into a window rectangle. Starting from 0,0 the left and top
// become negative, so the window's width is right - left and not right.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
inline BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}
BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
// A RECT can be converted as two points with count 2. A null window stands for the screen.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT pt);
HWND ChildWindowFromPoint(HWND parent, POINT pt);
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags);

// ---- Relations -------------------------------------------------------------------------------
HWND GetParent(HWND hwnd);
// Leaves WS_CHILD and WS_POPUP as they are, so the caller changes those bits itself when a window
// turns from top-level into child or back.
HWND SetParent(HWND child, HWND newParent);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
inline HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
// Counts descendants at any depth; a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// The callback stops the walk by returning FALSE, so one that forgets to return TRUE sees a single
// window.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND FindWindowA(LPCSTR className, LPCSTR windowName);
HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName);

// ---- Focus, activation, capture ----------------------------------------------------------------
HWND SetFocus(HWND hwnd);
// Knows only the calling thread's focus, so null can also mean that a window of another thread has
// it.
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT tme);

// ---- Scroll bars ---------------------------------------------------------------------------
// SB_HORZ / SB_VERT: the window's standard bars (WS_HSCROLL / WS_VSCROLL); SB_CTL: a scroll
// bar control (SBM_SETSCROLLINFO / SBM_GETSCROLLINFO are sent to it).
struct SCROLLINFO {
  // Set to the struct's size before either call.
  UINT cbSize;
  // Selects the fields that take part; the others are ignored on setting and left untouched on
  // reading.
  UINT fMask;
  int nMin;
  int nMax;
  // Also limits the position: the highest one reachable is nMax - nPage + 1. With a range of 0 to
  // 99 and a page of 10 that is 90.
  UINT nPage;
  int nPos;
  // The thumb position during a drag, for reading only. It has the full 32 bits, while the scroll
  // message carries just 16.
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// ---- Painting ------------------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Ask before BeginPaint, which empties the update region and leaves nothing to report.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT straight to the window procedure if something is invalid, so painting is finished
// when the call returns.
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
// Validates the update region. A WM_PAINT handler that skips this pair leaves the region invalid
// and gets WM_PAINT again without end.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- Messages ------------------------------------------------------------------------------
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Returns at once, with FALSE if nothing matches. Without PM_REMOVE the message stays queued and
// the next call finds it again. Two zero filters accept every message.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
// Returns before the message is handled, so lParam must not point to a local variable of the
// caller.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
// Makes GetMessage return 0, which ends the usual loop; exitCode arrives in that message's wParam.
void PostQuitMessage(int exitCode);
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A zero return means failure or a time-out. What the window procedure answered comes back through
// result.
LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, DWORD_PTR* result);
BOOL ReplyMessage(LRESULT result);
BOOL InSendMessage();
DWORD InSendMessageEx(LPVOID reserved);
LONG GetMessageTime();
// Packs two signed 16-bit screen coordinates. Take them out as signed values, or a monitor left of
// or above the primary one gives large positive numbers.
DWORD GetMessagePos();
DWORD GetQueueStatus(UINT flags);
UINT RegisterWindowMessageA(LPCSTR name);
// Waits for the handles or for queue input of the kinds in wakeMask (QS_*); returns
// WAIT_OBJECT_0 + count when messages arrived.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                DWORD wakeMask);

// ---- Timers ---------------------------------------------------------------------------------
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
// Needs the same window and id as the SetTimer call. For a timer without a window, the id is the
// value SetTimer returned.
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// A timer that may fire up to toleranceMs late so that the thread wakes once for several of
// its timers. TIMERV_DEFAULT_COALESCING takes the system's tolerance (what SetTimer uses: a
// quarter of the period, at most 250 ms, on the wall clock; none on a virtual clock, whose
// tests step to exact ticks); TIMERV_NO_COALESCING fires on the period exactly.
UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, ULONG toleranceMs);

// ---- Dialogs -------------------------------------------------------------------------------
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
HWND CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM initParam);
// Runs its own message loop and returns only when EndDialog is called, giving back that call's
// result. A failure to open the dialog returns -1, so do not use -1 as an answer.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                        LPARAM initParam);
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND owner,
                                DLGPROC proc, LPARAM initParam);
// Only marks the modal loop as ended and stores the result; the dialog procedure goes on running
// and returns normally. A dialog made by CreateDialog is closed with DestroyWindow instead.
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefDlgProcA(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// When this returns TRUE the message has been dealt with. Passing it to TranslateMessage and
// DispatchMessage as well would handle it twice.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg);
// Converts dialog units to pixels: a quarter of the base width across, an eighth of the base
// height down. With a base width of 6, x = 50 becomes 75.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
LONG GetDialogBaseUnits();
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size);
BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
// Returns 0 both for a field holding 0 and for text that is no number; translated tells them
// apart.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Clears every button from firstId to lastId except checkId, so the identifiers of a group must be
// consecutive.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);

// ---- Message boxes, beeps, cursors, keyboard ---------------------------------------------------------
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);
// The key state as of the last message taken from the queue, so it fits the input being handled;
// GetAsyncKeyState reads it as of now. The key is down if the result is negative.
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);

// ---- System metrics and colours -------------------------------------------------------------------
int GetSystemMetrics(int index);
BOOL SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);
DWORD GetSysColor(int index);
// The brush belongs to the system and must not be deleted.
HBRUSH GetSysColorBrush(int index);

// ---- Strings --------------------------------------------------------------------------------
int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// ---- Rectangles (pure helpers) -----------------------------------------------------------------
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, const RECT* src);
BOOL IsRectEmpty(const RECT* rect);
// The left and top edges are inside, the right and bottom ones outside. In a rectangle from 0,0 to
// 10,10 the point 9,9 is in and 10,10 is not.
BOOL PtInRect(const RECT* rect, POINT pt);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
BOOL InflateRect(LPRECT rect, int dx, int dy);
// dst may be one of the sources, as Window::clipToScreen relies on. Without overlap it returns
// FALSE and leaves dst empty.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- Plain names of the ANSI forms ---------------------------------------------------------------
inline ATOM RegisterClass(const WNDCLASSA* wc) { return RegisterClassA(wc); }
// These forwarders are inline functions and not macros, so a class may have a member called
// GetMessage or SendMessage without its name being replaced. A changed signature above needs the
// same change here.
inline ATOM RegisterClassEx(const WNDCLASSEXA* wc) { return RegisterClassExA(wc); }
inline BOOL UnregisterClass(LPCSTR c, HINSTANCE i) { return UnregisterClassA(c, i); }
inline BOOL GetClassInfo(HINSTANCE i, LPCSTR c, WNDCLASSA* o) { return GetClassInfoA(i, c, o); }
inline BOOL GetClassInfoEx(HINSTANCE i, LPCSTR c, WNDCLASSEXA* o) { return GetClassInfoExA(i, c, o); }
inline int GetClassName(HWND h, LPSTR b, int n) { return GetClassNameA(h, b, n); }
inline ULONG_PTR GetClassLongPtr(HWND h, int i) { return GetClassLongPtrA(h, i); }
inline ULONG_PTR SetClassLongPtr(HWND h, int i, LONG_PTR v) { return SetClassLongPtrA(h, i, v); }
inline HWND CreateWindowEx(DWORD ex, LPCSTR c, LPCSTR n, DWORD s, int x, int y, int w, int h,
                           HWND p, HMENU m, HINSTANCE i, LPVOID a) {
  return CreateWindowExA(ex, c, n, s, x, y, w, h, p, m, i, a);
}
inline HWND CreateWindow(LPCSTR c, LPCSTR n, DWORD s, int x, int y, int w, int h, HWND p,
                         HMENU m, HINSTANCE i, LPVOID a) {
  return CreateWindowExA(0, c, n, s, x, y, w, h, p, m, i, a);
}
inline LRESULT DefWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }
inline LRESULT CallWindowProc(WNDPROC p, HWND h, UINT m, WPARAM w, LPARAM l) {
  return CallWindowProcA(p, h, m, w, l);
}
inline LONG_PTR GetWindowLongPtr(HWND h, int i) { return GetWindowLongPtrA(h, i); }
inline LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) { return SetWindowLongPtrA(h, i, v); }
inline LONG GetWindowLong(HWND h, int i) { return GetWindowLongA(h, i); }
inline LONG SetWindowLong(HWND h, int i, LONG v) { return SetWindowLongA(h, i, v); }
inline BOOL SetProp(HWND h, LPCSTR n, HANDLE d) { return SetPropA(h, n, d); }
inline HANDLE GetProp(HWND h, LPCSTR n) { return GetPropA(h, n); }
inline HANDLE RemoveProp(HWND h, LPCSTR n) { return RemovePropA(h, n); }
inline BOOL SetWindowText(HWND h, LPCSTR t) { return SetWindowTextA(h, t); }
inline int GetWindowText(HWND h, LPSTR b, int n) { return GetWindowTextA(h, b, n); }
inline int GetWindowTextLength(HWND h) { return GetWindowTextLengthA(h); }
inline HWND FindWindow(LPCSTR c, LPCSTR n) { return FindWindowA(c, n); }
inline HWND FindWindowEx(HWND p, HWND a, LPCSTR c, LPCSTR n) { return FindWindowExA(p, a, c, n); }
inline BOOL GetMessage(LPMSG m, HWND h, UINT lo, UINT hi) { return GetMessageA(m, h, lo, hi); }
inline BOOL PeekMessage(LPMSG m, HWND h, UINT lo, UINT hi, UINT f) {
  return PeekMessageA(m, h, lo, hi, f);
}
inline LRESULT DispatchMessage(const MSG* m) { return DispatchMessageA(m); }
inline BOOL PostMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessageA(h, m, w, l); }
inline BOOL PostThreadMessage(DWORD t, UINT m, WPARAM w, LPARAM l) {
  return PostThreadMessageA(t, m, w, l);
}
inline LRESULT SendMessage(HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessageA(h, m, w, l); }
inline BOOL SendNotifyMessage(HWND h, UINT m, WPARAM w, LPARAM l) {
  return SendNotifyMessageA(h, m, w, l);
}
inline LRESULT SendMessageTimeout(HWND h, UINT m, WPARAM w, LPARAM l, UINT f, UINT t,
                                  DWORD_PTR* r) {
  return SendMessageTimeoutA(h, m, w, l, f, t, r);
}
inline UINT RegisterWindowMessage(LPCSTR n) { return RegisterWindowMessageA(n); }
inline HWND CreateDialogParam(HINSTANCE i, LPCSTR t, HWND o, DLGPROC p, LPARAM a) {
  return CreateDialogParamA(i, t, o, p, a);
}
// The forms without Param pass 0, which the dialog procedure sees as lParam in WM_INITDIALOG.
inline HWND CreateDialog(HINSTANCE i, LPCSTR t, HWND o, DLGPROC p) {
  return CreateDialogParamA(i, t, o, p, 0);
}
inline HWND CreateDialogIndirectParam(HINSTANCE i, LPCDLGTEMPLATEA t, HWND o, DLGPROC p, LPARAM a) {
  return CreateDialogIndirectParamA(i, t, o, p, a);
}
inline HWND CreateDialogIndirect(HINSTANCE i, LPCDLGTEMPLATEA t, HWND o, DLGPROC p) {
  return CreateDialogIndirectParamA(i, t, o, p, 0);
}
inline INT_PTR DialogBoxParam(HINSTANCE i, LPCSTR t, HWND o, DLGPROC p, LPARAM a) {
  return DialogBoxParamA(i, t, o, p, a);
}
inline INT_PTR DialogBox(HINSTANCE i, LPCSTR t, HWND o, DLGPROC p) {
  return DialogBoxParamA(i, t, o, p, 0);
}
inline INT_PTR DialogBoxIndirectParam(HINSTANCE i, LPCDLGTEMPLATEA t, HWND o, DLGPROC p, LPARAM a) {
  return DialogBoxIndirectParamA(i, t, o, p, a);
}
inline INT_PTR DialogBoxIndirect(HINSTANCE i, LPCDLGTEMPLATEA t, HWND o, DLGPROC p) {
  return DialogBoxIndirectParamA(i, t, o, p, 0);
}
inline LRESULT DefDlgProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefDlgProcA(h, m, w, l); }
inline BOOL IsDialogMessage(HWND h, LPMSG m) { return IsDialogMessageA(h, m); }
inline UINT GetDlgItemText(HWND h, int id, LPSTR b, int n) { return GetDlgItemTextA(h, id, b, n); }
inline BOOL SetDlgItemText(HWND h, int id, LPCSTR t) { return SetDlgItemTextA(h, id, t); }
inline LRESULT SendDlgItemMessage(HWND h, int id, UINT m, WPARAM w, LPARAM l) {
  return SendDlgItemMessageA(h, id, m, w, l);
}
inline int MessageBox(HWND o, LPCSTR t, LPCSTR c, UINT f) { return MessageBoxA(o, t, c, f); }
inline HCURSOR LoadCursor(HINSTANCE i, LPCSTR n) { return LoadCursorA(i, n); }
inline BOOL SystemParametersInfo(UINT a, UINT u, PVOID p, UINT w) {
  return SystemParametersInfoA(a, u, p, w);
}
inline int LoadString(HINSTANCE i, UINT id, LPSTR b, int n) { return LoadStringA(i, id, b, n); }

// ---- Clipboard (in-process) -------------------------------------------------------------------
// One clipboard for the process. SetClipboardData takes ownership of the memory block (a
// GlobalAlloc handle); EmptyClipboard and a later SetClipboardData of the same format free it.
#define CF_TEXT 1
// The usual order is open, empty, set, close. The clipboard has to be closed on error paths too,
// or others cannot open it.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// After success the program must not free or change the block; after failure it still owns it.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The handle stays the clipboard's. Copy the contents before CloseClipboard and do not free it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
