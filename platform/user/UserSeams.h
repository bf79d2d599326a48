// What the window manager offers beyond the platform API: the seams the GDI layer, the
// display backends and the framework plug into, and the hooks tests use to drive and inspect
// the model without a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user/WinUser.h"

namespace plat {

// ---- Non-client frame ---------------------------------------------------------------------------
// Fixed frame of our windows (no themes), what AdjustWindowRectEx and GetSystemMetrics report:
// WS_THICKFRAME 4 px a side, else WS_DLGFRAME (part of WS_CAPTION) or WS_EX_DLGMODALFRAME 3 px,
// else WS_BORDER 1 px; WS_EX_CLIENTEDGE adds 2, WS_EX_STATICEDGE 1; a full WS_CAPTION adds a
// 19 px caption bar (15 px with WS_EX_TOOLWINDOW); WS_VSCROLL / WS_HSCROLL take 17 px. The
// screen is 1280x1024 unless a display says otherwise; the work area leaves 30 px at the
// bottom for the task bar.
inline constexpr int kCaptionHeight = 19;       // SM_CYCAPTION
inline constexpr int kSmallCaptionHeight = 15;  // SM_CYSMCAPTION
inline constexpr int kSizingFrameWidth = 4;     // SM_CXSIZEFRAME
inline constexpr int kDialogFrameWidth = 3;     // SM_CXFIXEDFRAME
inline constexpr int kBorderWidth = 1;          // SM_CXBORDER
inline constexpr int kEdgeWidth = 2;            // SM_CXEDGE
inline constexpr int kScrollBarSize = 17;       // SM_CXVSCROLL
inline constexpr int kTaskBarHeight = 30;

// ---- Frame state the painter shows ------------------------------------------------------------
// A scroll bar as it is to be drawn: its range, the thumb's place (the tracking position while
// the thumb is dragged), the part held down (a ScrollPart) and whether it is disabled.
struct ScrollBarLook {
  bool shown = false;
  int min = 0;
  int max = 0;
  UINT page = 0;
  int pos = 0;
  bool disabled = false;
  int pressedPart = 0;
};
struct FrameLook {
  ScrollBarLook bars[2];  // SB_HORZ, SB_VERT
  int pressedButton = 0;  // HTCLOSE ... while held with the pointer on it
};
// bar: SB_HORZ, SB_VERT (the window's standard bars) or SB_CTL (a scroll bar control).
ScrollBarLook ScrollBarLookOf(HWND hwnd, int bar);
FrameLook FrameLookOf(HWND hwnd);

// ---- Painting seam (installed by platform/gdi) ------------------------------------------------------
// Until installed, BeginPaint returns a NULL hdc with rcPaint/fErase filled in, so painting
// code still runs (and must tolerate a NULL DC). eraseBackground fills with the class brush.
struct PaintHooks {
  std::function<HDC(HWND, PAINTSTRUCT*)> beginPaint;    // returns the paint DC
  std::function<void(HWND, const PAINTSTRUCT*)> endPaint;
  std::function<BOOL(HWND, HDC, HBRUSH)> eraseBackground;  // WM_ERASEBKGND default
};
void SetPaintHooks(PaintHooks hooks);
const PaintHooks& GetPaintHooks();
// What the GDI layer asks of a window it keeps a surface for, on every drawing call: the size
// of its client area (false, with the last error left as it was, for a handle that is no
// window of this process), and how many windows have been destroyed so far, so that surfaces
// of windows gone are dropped only when some went.
bool ClientSizeOf(HWND hwnd, SIZE& size);
std::uint64_t DestroyedWindowCount();

// ---- System colours seam (installed by platform/gdi) --------------------------------------------------
// GetSysColor answers from the installed table; until then from the classic defaults.
// GetSysColorBrush returns NULL until GDI installs a brush factory.
struct SysColorHooks {
  std::function<DWORD(int)> color;
  std::function<HBRUSH(int)> brush;
};
void SetSysColorHooks(SysColorHooks hooks);

// ---- Dialog font metrics seam (installed by platform/gdi) ---------------------------------------------
// Dialog base units: avgCharWidth = width of "A..Za..z" / 52 rounded; height = the font's
// character height. Until GDI installs its measurement, a built-in table per face answers
// (8 pt at 96 dpi: cx 6, cy 13 for the common dialog faces; other sizes scale linearly).
struct FontMetrics {
  int avgCharWidth = 6;
  int height = 13;
};
using DialogFontMetricsFn = std::function<FontMetrics(std::string_view face, int pointSize, int weight)>;
void SetDialogFontMetrics(DialogFontMetricsFn fn);
FontMetrics DialogFontMetrics(std::string_view face, int pointSize, int weight);
// Creates the dialog's font (DS_SETFONT), sent to the dialog and its controls with WM_SETFONT.
// Installed by GDI; until then dialogs carry a NULL font.
using DialogFontFactory = std::function<HFONT(std::string_view face, int pointSize, int weight, bool italic)>;
void SetDialogFontFactory(DialogFontFactory fn);

// ---- Display seam ------------------------------------------------------------------------------------
// A backend (headless, x11) is told what changes in the model; the model runs without one.
class Display {
 public:
  virtual ~Display() = default;
  virtual void windowCreated(HWND hwnd) {}
  virtual void windowDestroyed(HWND hwnd) {}
  virtual void windowShown(HWND hwnd, bool visible) {}
  virtual void windowMoved(HWND hwnd, const RECT& windowRect) {}
  virtual void windowInvalidated(HWND hwnd, const RECT& clientRect) {}
  virtual void windowTextChanged(HWND hwnd) {}
  virtual void cursorChanged(HCURSOR cursor) {}
  // A top-level window became the active one.
  virtual void windowActivated(HWND hwnd) {}
  // The calling thread took an input message off its queue (to be dispatched next);
  // moreWaiting when other input is still behind it.
  virtual void inputTaken(bool moreWaiting) {}
};
// True while the calling thread's queue holds input it has not taken yet. Unlike
// GetQueueStatus it leaves the queue's "changed since" bits alone.
bool ThreadHasInputWaiting();
// Installs a display (not owned; NULL removes it) and sets the screen size it reports.
void SetDisplay(Display* display, int screenWidth = 1280, int screenHeight = 1024);
Display* GetDisplay();

// ---- Input injection (what a display backend feeds in) ------------------------------------------------
// Screen coordinates. The model routes to the window under the point (or the capture window),
// converts to client coordinates, tracks button and key state for GetKeyState and queues the
// message as input on the target window's thread.
void InjectMouseMove(int x, int y);
// The pointer is at (x, y) over something that is not one of the model's windows (the
// desktop's tray, where our icon sits): GetCursorPos follows, no window gets the move, and
// leave and hover tracking of the window the pointer left end.
void InjectPointerOutside(int x, int y);
void InjectMouseButton(UINT vkButton, bool down, int x, int y);  // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON
// One wheel step or part of one (delta in WHEEL_DELTA units, positive away from the user;
// horizontal: positive to the right): WM_MOUSEWHEEL / WM_MOUSEHWHEEL to the focus window of
// the foreground thread, with the pointer's screen position.
void InjectMouseWheel(int delta, int x, int y);
void InjectMouseHWheel(int delta, int x, int y);
void InjectKey(UINT vk, bool down);      // to the focus window (else the active window)
void InjectChar(char ch);                // WM_CHAR to the focus window

// Test helpers. x, y are client coordinates of hwnd. When the caller's thread owns the target
// window, the helpers also dispatch the queued input (and what it posts) before returning;
// otherwise they only queue it and the target's loop handles it.
void ClickAt(HWND hwnd, int x, int y);
void TypeText(HWND hwnd, std::string_view text);  // focuses hwnd, then WM_CHAR per character
void PressKey(UINT vk);                           // down and up to the focus window
// Dispatches everything the calling thread has pending except paint and timers; returns
// the number of messages dispatched.
int PumpPending();

// ---- Creation hook (the framework attaches its objects before WM_NCCREATE) ---------------------------
// Called on the creating thread once the HWND exists, before any message reaches it. Per
// thread; returns the previous hook.
using CreateHook = std::function<void(HWND, CREATESTRUCTA*)>;
CreateHook SetThreadCreateHook(CreateHook hook);

// ---- Modal loops ----------------------------------------------------------------------------------
struct ModalLoopHooks {
  // Called for each retrieved message before translation; true means handled.
  std::function<bool(MSG&)> preTranslate;
  // Called when the queue is empty, with an increasing count; false stops idle calls until
  // the next message arrives.
  std::function<bool(long)> onIdle;
};
// Runs a modal loop for hwnd: disables hwnd's owner (re-enabled on exit), shows hwnd, and
// dispatches until EndModalLoop / EndDialog marks it or the window is destroyed. On WM_QUIT it
// ends and re-posts WM_QUIT so every outer loop ends too (returns -1 then). Otherwise returns
// the result passed to EndDialog / EndModalLoop (-1 when the window was destroyed).
INT_PTR RunModalLoop(HWND hwnd, const ModalLoopHooks* hooks = nullptr);
// Marks hwnd's modal loop to end with result (any window; EndDialog calls it for dialogs).
BOOL EndModalLoop(HWND hwnd, INT_PTR result);
// True while a modal loop runs for hwnd.
bool InModalLoop(HWND hwnd);

// ---- Inspection for tests -----------------------------------------------------------------------------
struct TimerInfo {
  UINT_PTR id;
  UINT periodMs;
  bool hasProc;
};
// The armed timers of hwnd (NULL: the calling thread's thread timers), by id.
std::vector<TimerInfo> ListTimers(HWND hwnd);
// MessageBeep calls, oldest first.
std::vector<UINT> BeepLog();
void ClearBeepLog();
// PlaySound calls, oldest first: the sound as given (a name or file path, or "#id" for a
// resource id), the module and the flags. A call with no sound (stop playing) has sound "".
struct SoundRecord {
  std::string sound;
  HMODULE module;
  DWORD flags;
};
std::vector<SoundRecord> SoundLog();
void ClearSoundLog();
// Cross-process messages the listener refused, one line each ("uid 65534 pid 123 msg 0x400").
std::vector<std::string> RemoteRefusalLog();
void ClearRemoteRefusalLog();
// The cursor last passed to SetCursor.
HCURSOR CurrentCursor();
// The message box currently shown by this process (NULL if none): an ordinary dialog whose
// buttons are children with the IDOK/IDCANCEL/IDYES/... ids and whose text is the static
// child with id kMessageBoxTextId.
inline constexpr int kMessageBoxTextId = 0xFFFF;
HWND ActiveMessageBox();
// The icon a message box shows (MB_ICONERROR ...), 0 for none; -1 when hwnd is not a box.
int MessageBoxIcon(HWND hwnd);

// ---- Threads and processes ------------------------------------------------------------------------
// Thread ids are the kernel's GetCurrentThreadId, process ids getpid(). A thread that owns a
// message queue takes part in the machine clock from its first queue use until it ends.
// Threads that already take part (CreateThread makes its threads participants) call this once
// before their first queue use, so they are not counted twice.
void MarkThreadAsClockParticipant();
// Ends the calling thread's window-manager state early (destroys its windows, kills its
// timers, leaves the clock). Runs automatically when a thread that used a queue ends.
void ReleaseThreadQueue();

// ---- Cross-process --------------------------------------------------------------------------------
// Publishes this process's top-level windows and starts the listener (done on first top-level
// window creation); tests call it to be sure the listener runs before a peer posts.
bool StartRemoteListener();
void StopRemoteListener();
// Sends one message to window hwndValue of process pid through its socket, as PostMessage
// does for a proxy HWND (tests use it where FindWindow cannot see the peer).
bool PostToProcess(DWORD pid, DWORD hwndValue, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace plat
