#include "platform/display/X11Display.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/display/DisplayAgent.h"
#include "platform/display/TextCodec.h"
#include "platform/display/TopLevels.h"
#include "platform/display/X11Keymap.h"
#include "platform/gdi/Gdi.h"
#include "platform/kernel/TerminationSignals.h"
#include "platform/kernel/Thread.h"
#include "platform/user/User.h"
#include "sim/core/ErrorLine.h"
// Xlib last: its macros (None, Bool, Status...) must not meet the platform headers.
#include "platform/display/X11Tray.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

namespace plat::display {

namespace {

// What the display needs to know of a model window, read on the thread that changed it.
struct WindowFacts {
  HWND hwnd = nullptr;
  RECT rect{};
  DWORD style = 0;
  std::string text;
  std::string className;
  HWND owner = nullptr;
};

WindowFacts FactsOf(HWND hwnd) {
  WindowFacts f;
  f.hwnd = hwnd;
  GetWindowRect(hwnd, &f.rect);
  f.style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  char buffer[512];
  int n = GetWindowTextA(hwnd, buffer, sizeof(buffer));
  f.text.assign(buffer, static_cast<size_t>(std::max(n, 0)));
  n = GetClassNameA(hwnd, buffer, sizeof(buffer));
  f.className.assign(buffer, static_cast<size_t>(std::max(n, 0)));
  f.owner = GetWindow(hwnd, GW_OWNER);
  return f;
}

bool SameName(const std::string& a, const char* b) {
  const std::string other(b);
  return a.size() == other.size() &&
         std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// Menus, drop-down lists and tooltips: popups without a caption, which no window manager
// should frame or place.
bool IsPopup(const WindowFacts& f) { return (f.style & WS_POPUP) && (f.style & WS_CAPTION) != WS_CAPTION; }

// While a menu or a drop-down list is open a click anywhere must reach the model, so that a
// click outside closes it.
bool GrabsPointer(const WindowFacts& f) { return SameName(f.className, "#32768") || SameName(f.className, "ComboLBox"); }

struct CursorForm {
  LPCSTR id;
  unsigned shape;
};

const CursorForm kCursors[] = {
    {IDC_ARROW, XC_left_ptr},           {IDC_IBEAM, XC_xterm},
    {IDC_WAIT, XC_watch},               {IDC_CROSS, XC_crosshair},
    {IDC_UPARROW, XC_center_ptr},       {IDC_SIZENWSE, XC_bottom_right_corner},
    {IDC_SIZENESW, XC_bottom_left_corner}, {IDC_SIZEWE, XC_sb_h_double_arrow},
    {IDC_SIZENS, XC_sb_v_double_arrow}, {IDC_SIZEALL, XC_fleur},
    {IDC_NO, XC_circle},                {IDC_HAND, XC_hand2},
    {IDC_APPSTARTING, XC_watch},        {IDC_HELP, XC_question_arrow},
};

struct ButtonKey {
  unsigned button;
  UINT vk;
};
constexpr ButtonKey kButtons[] = {{Button1, VK_LBUTTON}, {Button2, VK_MBUTTON}, {Button3, VK_RBUTTON}};

UINT VirtualButton(unsigned button) {
  for (const ButtonKey& b : kButtons) {
    if (b.button == button) return b.vk;
  }
  return 0;
}

// The X server reports each wheel notch as a press and release of a button of its own: 4 and
// 5 the wheel turned away from and towards the user, 6 and 7 tilted left and right.
struct WheelButton {
  unsigned button;
  int delta;
  bool horizontal;
};
constexpr WheelButton kWheelButtons[] = {
    {Button4, WHEEL_DELTA, false}, {Button5, -WHEEL_DELTA, false}, {6, -WHEEL_DELTA, true}, {7, WHEEL_DELTA, true}};

const WheelButton* WheelOf(unsigned button) {
  for (const WheelButton& w : kWheelButtons) {
    if (w.button == button) return &w;
  }
  return nullptr;
}

// The default handler ends the process on any protocol error; a window that went away
// between our request and the server's answer (a tray manager quitting) is not worth that.
int IgnoreXError(::Display*, XErrorEvent* error) {
  if (X11Canvas::TakeError(*error)) return 0;
  char text[128];
  XGetErrorText(error->display, error->error_code, text, sizeof(text));
  sim::WriteErrorLine("skylet x11: request " + std::to_string(error->request_code) + " failed: " + text);
  return 0;
}

// The server went away (it ended, or the session did). Xlib would end the process from the
// display's thread in the middle of whatever the others do; instead the program is asked to
// end as a kill asks it, through its own loop, and the display does nothing more.
int ReturnFromIOError(::Display*) { return 0; }  // Xlib then calls the connection's exit handler
void ConnectionLost(::Display*, void* lost) {
  static_cast<std::atomic<bool>*>(lost)->store(true);
  sim::WriteErrorLine("skylet x11: the connection to the X server was lost; the program ends");
  if (!RequestTermination()) _exit(1);
}

// Where a change of hwnd lies in the window of its root (window coordinates): clientRect
// of its client area, or the whole window (frame and all) for an empty one.
RECT AreaInRoot(HWND hwnd, HWND root, const RECT& clientRect) {
  RECT rootRect{};
  if (!GetWindowRect(root, &rootRect)) return RECT{};
  RECT area{};
  if (IsRectEmpty(&clientRect)) {
    if (!GetWindowRect(hwnd, &area)) return RECT{};
  } else {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    area = clientRect;
    OffsetRect(&area, origin.x, origin.y);
  }
  OffsetRect(&area, -rootRect.left, -rootRect.top);
  return area;
}

constexpr size_t kRecentMoves = 8;

// Input messages a waiting compose lets go first when the queue does not run dry.
constexpr int kInputBeforeCompose = 16;

constexpr long kMotifDecorationsFlag = 1 << 1;  // MWM_HINTS_DECORATIONS: the decorations field is set
constexpr long kActiveFromApplication = 1;     // _NET_ACTIVE_WINDOW's source: a normal application

}  // namespace

struct X11Display::Impl {
  struct XWin {
    ::Window id = 0;
    RECT rect{};
    bool mapped = false;
    bool wanted = false;  // shown in the model; mapped once its first image is there
    bool popup = false;
    bool grabs = false;
    bool resizable = false;
    RgbaImage image;
    std::deque<POINT> requested;  // our own recent moves, not to be taken for the user's
  };

  ::Display* dpy = nullptr;
  int screen = 0;
  ::Window root = 0;
  int width = 0;
  int height = 0;
  std::unique_ptr<X11Canvas> canvas;
  std::unique_ptr<X11Tray> tray;
  Atom wmProtocols = 0, wmDelete = 0, netWmName = 0, utf8 = 0, wmType = 0;
  Atom typeNormal = 0, typeDialog = 0, typeMenu = 0, typeTooltip = 0;
  Atom motifHints = 0, netActiveWindow = 0;
  std::unique_ptr<DisplayAgent> agent;
  int wake[2] = {-1, -1};
  std::thread thread;

  // Shared between the model's threads and the display's.
  mutable std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::function<void()>> commands;
  // Asked of the agent, not composed yet; false once a request came that must not wait for
  // the thread's input (see requestCompose).
  std::map<HWND, bool> composing;
  // Composes that wait for the agent's thread to take the input waiting on it, and how many
  // input messages it took since the first of them waited.
  std::set<HWND> afterInput;
  int inputTakenMeanwhile = 0;
  // What changed in each window since it was last composed, in its window's coordinates:
  // all of it, or one rectangle around every change.
  struct Damage {
    bool whole = false;
    RECT area{};
  };
  std::map<HWND, Damage> damage;
  // Images the display's thread is done with, for the agent to compose the next one into
  // (whole windows, and parts of them).
  std::map<HWND, RgbaImage> spares;
  std::map<HWND, RgbaImage> partSpares;
  int refreshMs = 0;
  bool stopping = false;
  // The server is gone: the display's thread makes no more requests, and ends.
  std::atomic<bool> lost{false};
  bool finished = false;  // the display's thread has ended
  std::uint64_t syncRequested = 0;
  std::uint64_t syncDone = 0;
  std::map<HWND, unsigned long> published;
  std::map<std::pair<HWND, UINT>, TrayPlacement> trayPublished;
  ::Window tipPublished = 0;
  // The tip text each icon was last drawn with, on the model's side: the tip is drawn again
  // only when it changes.
  std::map<std::pair<HWND, UINT>, std::string> tipsDrawn;

  // The display's thread only.
  std::map<HWND, XWin> windows;
  std::map<::Window, HWND> byX;
  std::map<unsigned, ::Cursor> cursors;
  unsigned cursorShape = XC_left_ptr;
  ::Window grabbing = 0;
  ::Window focusAsked = 0;  // the window we last gave the focus to, whose FocusIn is our echo
  HWND activeHwnd = nullptr;  // the model's active window, which gets the focus once mapped

  ~Impl() {
    if (wake[0] >= 0) close(wake[0]);
    if (wake[1] >= 0) close(wake[1]);
    // A connection lost is not closed: Xlib's state of it may be left locked by the failed
    // request, and the program is ending (the descriptor goes with it).
    if (dpy && !lost) XCloseDisplay(dpy);
  }

  void wakeUp() {
    const char c = 1;
    if (write(wake[1], &c, 1) < 0) {
      // The pipe is full, so the thread is awake already.
    }
  }
  void post(std::function<void()> fn) {
    {
      std::lock_guard lock(mutex);
      if (finished) return;
      commands.push_back(std::move(fn));
    }
    wakeUp();
  }
  // Any thread: the window's image is composed again on the agent's thread (after its
  // pending paints) and then put on its X window.
  //
  // The agent's task is a posted message, and posted messages come before input. A press
  // and its release come from the server together; composing between them would make and
  // put a frame of the pressed state that the release replaces at once, and the page a click
  // brings would wait for it. So a compose that finds input waiting on its thread waits, as
  // painting does, until that thread has taken the last of it; then it runs after that
  // message, whatever came behind it meanwhile (mayWait false). A stream of input that never
  // lets the queue run dry delays a frame by kInputBeforeCompose messages at most.
  //
  // Only what changed is composed again: `area` (window coordinates of root) when given,
  // else the whole window; `damaged` false asks again for what was asked before.
  void requestCompose(HWND root, bool mayWait = true, const RECT* area = nullptr, bool damaged = true) {
    if (!root) return;
    {
      std::lock_guard lock(mutex);
      if (damaged) addDamage(root, area);
      auto [at, added] = composing.try_emplace(root, mayWait);
      at->second = at->second && mayWait;
      if (!added) return;
    }
    agent->run([this, root] {
      bool wait;
      {
        std::lock_guard lock(mutex);
        auto at = composing.find(root);
        wait = at != composing.end() && at->second;
        if (at != composing.end()) composing.erase(at);
      }
      if (wait && ThreadHasInputWaiting()) {
        std::lock_guard lock(mutex);
        if (afterInput.empty()) inputTakenMeanwhile = 0;
        afterInput.insert(root);
        return;
      }
      {
        std::lock_guard lock(mutex);
        afterInput.erase(root);  // composed now
      }
      Damage changed;
      {
        std::lock_guard lock(mutex);
        auto at = damage.find(root);
        if (at == damage.end()) return;  // composed since it was asked
        changed = at->second;
        damage.erase(at);
      }
      // A window shown again is composed whole (windowShown says so).
      if (!IsTopLevel(root) || !IsWindowVisible(root)) return;
      if (!changed.whole && composePart(root, changed.area)) return;
      RgbaImage image = takeSpare(spares, root);
      if (!ComposeWindow(root, image)) return;
      post([this, root, image = std::move(image)]() mutable { present(root, std::move(image)); });
    });
  }

  // Mutex held.
  void addDamage(HWND root, const RECT* area) {
    Damage& d = damage[root];
    if (!area) {
      d.whole = true;
    } else if (!d.whole && !IsRectEmpty(area)) {
      if (IsRectEmpty(&d.area)) {
        d.area = *area;
      } else {
        UnionRect(&d.area, &d.area, area);
      }
    }
  }

  RgbaImage takeSpare(std::map<HWND, RgbaImage>& from, HWND root) {
    std::lock_guard lock(mutex);
    auto spare = from.find(root);
    if (spare == from.end()) return {};
    RgbaImage image = std::move(spare->second);
    from.erase(spare);
    return image;
  }

  // The agent's thread: composes only `area` of root and hands that part to the display's
  // thread. False when the whole window must be composed (nothing composed before is kept).
  bool composePart(HWND root, RECT area) {
    RECT wr{};
    GetWindowRect(root, &wr);
    RgbaImage part = takeSpare(partSpares, root);
    switch (ComposeWindowPart(root, area, part)) {
      case ComposedPart::NeedsWhole:
        return false;
      case ComposedPart::InvalidWindow:
        return true;
      case ComposedPart::Composed:
        break;
    }
    if (part.empty()) return true;
    const SIZE size{wr.right - wr.left, wr.bottom - wr.top};
    post([this, root, part = std::move(part), area, size]() mutable { presentPart(root, std::move(part), area, size); });
    return true;
  }

  void run();
  void drainEvents();
  void handle(const XEvent& event);
  void handleWindowEvent(HWND hwnd, XWin& xw, const XEvent& event);
  void show(const WindowFacts& facts, bool visible);
  XWin& ensure(const WindowFacts& facts);
  void applyGeometry(XWin& xw, const RECT& rect);
  void setHints(const XWin& xw);
  void setNames(::Window id, const std::string& text);
  void destroy(HWND hwnd);
  void present(HWND hwnd, RgbaImage image);
  void presentPart(HWND hwnd, RgbaImage part, const RECT& area, SIZE size);
  void runFirstMapHook(const XWin& xw);
  void keepSpare(HWND hwnd, RgbaImage image);
  void defineCursor(unsigned shape);
  void syncTray(HWND hwnd, UINT id);
  void publishTip();
  void ungrabIf(::Window id);
  void map(HWND hwnd, XWin& xw);
  void focus(XWin& xw);
  void focusIn(HWND hwnd, const XFocusChangeEvent& event);
};

void X11Display::Impl::setNames(::Window id, const std::string& text) {
  XStoreName(dpy, id, text.c_str());
  const std::string u = AnsiToUtf8(text);
  XChangeProperty(dpy, id, netWmName, utf8, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(u.data()),
                  static_cast<int>(u.size()));
}

void X11Display::Impl::setHints(const XWin& xw) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | USSize | PSize | PWinGravity;
  hints.x = xw.rect.left;
  hints.y = xw.rect.top;
  hints.width = std::max<LONG>(1, xw.rect.right - xw.rect.left);
  hints.height = std::max<LONG>(1, xw.rect.bottom - xw.rect.top);
  // Static gravity: the window manager puts our window itself, not its frame, where the
  // model has it, so positions mean the same on both sides.
  hints.win_gravity = StaticGravity;
  if (!xw.resizable) {
    hints.flags |= PMinSize | PMaxSize;
    hints.min_width = hints.max_width = hints.width;
    hints.min_height = hints.max_height = hints.height;
  }
  XSetWMNormalHints(dpy, xw.id, &hints);
}

X11Display::Impl::XWin& X11Display::Impl::ensure(const WindowFacts& f) {
  XWin& xw = windows[f.hwnd];
  if (xw.id) return xw;
  xw.rect = f.rect;
  xw.popup = IsPopup(f);
  xw.grabs = xw.popup && GrabsPointer(f);
  xw.resizable = (f.style & WS_THICKFRAME) != 0;
  XSetWindowAttributes a{};
  a.override_redirect = xw.popup ? True : False;
  a.background_pixel = canvas->pixelOf(GetSysColor(COLOR_3DFACE));
  a.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                 KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
  a.bit_gravity = NorthWestGravity;
  a.cursor = cursors.count(cursorShape) ? cursors[cursorShape] : None;
  const unsigned w = static_cast<unsigned>(std::max<LONG>(1, f.rect.right - f.rect.left));
  const unsigned h = static_cast<unsigned>(std::max<LONG>(1, f.rect.bottom - f.rect.top));
  xw.id = XCreateWindow(dpy, root, f.rect.left, f.rect.top, w, h, 0, canvas->depth(), InputOutput, canvas->visual(),
                        CWOverrideRedirect | CWBackPixel | CWEventMask | CWBitGravity | (a.cursor ? CWCursor : 0), &a);
  byX[xw.id] = f.hwnd;
  XSetWMProtocols(dpy, xw.id, &wmDelete, 1);
  XClassHint cls{const_cast<char*>("skylet"), const_cast<char*>("Skylet")};
  XSetClassHint(dpy, xw.id, &cls);
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  XSetWMHints(dpy, xw.id, &wm);
  setHints(xw);
  setNames(xw.id, f.text);
  const bool tooltip = SameName(f.className, "tooltips_class32");
  const Atom type = xw.popup ? (tooltip ? typeTooltip : typeMenu) : (f.owner ? typeDialog : typeNormal);
  XChangeProperty(dpy, xw.id, wmType, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
  // We draw every caption and frame ourselves (the model's hit tests, caption buttons and
  // system menu work on them), so a window manager must not add its own: the Motif hints
  // ask for no decorations, while moving, focus and stacking stay the manager's.
  const long motif[5] = {kMotifDecorationsFlag, 0, 0, 0, 0};
  XChangeProperty(dpy, xw.id, motifHints, motifHints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif),
                  5);
  if (f.owner) {
    auto owner = windows.find(GetAncestor(f.owner, GA_ROOT) ? GetAncestor(f.owner, GA_ROOT) : f.owner);
    if (owner != windows.end() && owner->second.id) XSetTransientForHint(dpy, xw.id, owner->second.id);
  }
  {
    std::lock_guard lock(mutex);
    published[f.hwnd] = xw.id;
  }
  return xw;
}

void X11Display::Impl::applyGeometry(XWin& xw, const RECT& rect) {
  if (EqualRect(&xw.rect, &rect)) return;
  xw.rect = rect;
  xw.requested.push_back(POINT{rect.left, rect.top});
  if (xw.requested.size() > kRecentMoves) xw.requested.pop_front();
  setHints(xw);
  XMoveResizeWindow(dpy, xw.id, rect.left, rect.top, static_cast<unsigned>(std::max<LONG>(1, rect.right - rect.left)),
                    static_cast<unsigned>(std::max<LONG>(1, rect.bottom - rect.top)));
}

void X11Display::Impl::ungrabIf(::Window id) {
  if (grabbing && grabbing == id) {
    XUngrabPointer(dpy, CurrentTime);
    XUngrabKeyboard(dpy, CurrentTime);
    grabbing = 0;
  }
}

void X11Display::Impl::show(const WindowFacts& f, bool visible) {
  if (!visible) {
    auto it = windows.find(f.hwnd);
    if (it == windows.end()) return;
    it->second.wanted = false;
    if (!it->second.mapped) return;
    ungrabIf(it->second.id);
    XUnmapWindow(dpy, it->second.id);
    it->second.mapped = false;
    if (focusAsked == it->second.id) focusAsked = 0;
    return;
  }
  XWin& xw = ensure(f);
  applyGeometry(xw, f.rect);
  setNames(xw.id, f.text);
  xw.wanted = true;
  // A window first shows with its first image: one that hides itself while it paints (the
  // program's hidden controller) never reaches the screen, and none flashes empty.
  if (!xw.image.empty()) map(f.hwnd, xw);
}

namespace {
std::atomic<void (*)()> g_firstMapHook{nullptr};
}  // namespace

void X11Display::setFirstMapHook(void (*hook)()) { g_firstMapHook.store(hook); }

void X11Display::Impl::map(HWND hwnd, XWin& xw) {
  if (xw.mapped) return;
  XMapRaised(dpy, xw.id);
  xw.mapped = true;
  if (xw.grabs) {
    XSync(dpy, False);
    // An open menu or list takes the pointer and the keyboard wherever the pointer is, so a
    // click outside closes it and its keys reach it.
    if (XGrabPointer(dpy, xw.id, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                     GrabModeAsync, None, None, CurrentTime) == GrabSuccess) {
      grabbing = xw.id;
    }
    XGrabKeyboard(dpy, xw.id, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  }
  if (!xw.image.empty()) canvas->put(xw.id, xw.image, 0, 0, GetSysColor(COLOR_3DFACE));
  if (hwnd == activeHwnd) focus(xw);
  runFirstMapHook(xw);
}

// Once per process: the first window that is both mapped and drawn (its image may come before
// or after the map).
void X11Display::Impl::runFirstMapHook(const XWin& xw) {
  if (xw.popup || !xw.mapped || xw.image.empty()) return;
  if (void (*hook)() = g_firstMapHook.exchange(nullptr)) {
    XFlush(dpy);  // the window is on the server before the hook's work
    hook();
  }
}

// The model made this window active: the X focus (and, under a window manager, the
// manager's active window) follows.
void X11Display::Impl::focus(XWin& xw) {
  if (xw.popup || !xw.mapped) return;
  ::Window current = 0;
  int revert = 0;
  XGetInputFocus(dpy, &current, &revert);
  if (current == xw.id) return;
  focusAsked = xw.id;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xw.id;
  ev.xclient.message_type = netActiveWindow;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = kActiveFromApplication;
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  // Without a manager nobody answers that message: set the focus ourselves. The window
  // must be viewable for it, which it is only once the server has mapped it.
  XWindowAttributes a{};
  if (XGetWindowAttributes(dpy, xw.id, &a) && a.map_state == IsViewable) {
    XSetInputFocus(dpy, xw.id, RevertToParent, CurrentTime);
  }
}

// The X focus came to one of our windows (the user clicked it under a window manager, or
// the manager focused a newly mapped window): the model activates it, unless the focus
// only echoes our own request or already moved on.
void X11Display::Impl::focusIn(HWND hwnd, const XFocusChangeEvent& event) {
  if (event.mode != NotifyNormal && event.mode != NotifyWhileGrabbed) return;
  if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
  if (event.window == focusAsked) {
    focusAsked = 0;
    return;
  }
  ::Window current = 0;
  int revert = 0;
  XGetInputFocus(dpy, &current, &revert);
  if (current != event.window) return;
  agent->run([hwnd] {
    if (IsTopLevel(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd) && GetForegroundWindow() != hwnd) {
      SetForegroundWindow(hwnd);
    }
  });
}

void X11Display::Impl::destroy(HWND hwnd) {
  auto it = windows.find(hwnd);
  if (it == windows.end()) return;
  ungrabIf(it->second.id);
  byX.erase(it->second.id);
  XDestroyWindow(dpy, it->second.id);
  windows.erase(it);
  std::lock_guard lock(mutex);
  published.erase(hwnd);
  spares.erase(hwnd);
  partSpares.erase(hwnd);
  damage.erase(hwnd);
}

void X11Display::Impl::keepSpare(HWND hwnd, RgbaImage image) {
  std::lock_guard lock(mutex);
  spares[hwnd] = std::move(image);
}

void X11Display::Impl::present(HWND hwnd, RgbaImage image) {
  auto it = windows.find(hwnd);
  if (it == windows.end() || image.empty()) return;
  XWin& xw = it->second;
  // A window that changed in one place (a list's rows, a caption) is put again there only;
  // a first image, or one of a new size, is put whole.
  const RECT changed = ChangedArea(xw.image, image);
  if (IsRectEmpty(&changed)) {
    keepSpare(hwnd, std::move(image));
    return;
  }
  std::swap(xw.image, image);
  keepSpare(hwnd, std::move(image));
  if (xw.mapped) {
    canvas->putArea(xw.id, xw.image, changed, GetSysColor(COLOR_3DFACE));
    runFirstMapHook(xw);
  }
  if (xw.wanted && !xw.mapped) map(hwnd, xw);
}

// A part of a window composed again: laid into the window's image where it belongs, and only
// what differs there is put on the server. A part of an image the display no longer has at
// that size (a size changed meanwhile, a display started since) asks for the whole window.
void X11Display::Impl::presentPart(HWND hwnd, RgbaImage part, const RECT& area, SIZE size) {
  auto it = windows.find(hwnd);
  if (it == windows.end()) return;
  XWin& xw = it->second;
  if (xw.image.empty() || xw.image.width != size.cx || xw.image.height != size.cy ||
      area.right > xw.image.width || area.bottom > xw.image.height) {
    requestCompose(hwnd);
    return;
  }
  const RECT changed = PasteChanged(xw.image, part, POINT{area.left, area.top});
  {
    // Parts come in every size (a page, a button's face): the larger room is kept, so that
    // the next large part is composed into memory already there.
    std::lock_guard lock(mutex);
    RgbaImage& spare = partSpares[hwnd];
    if (part.rgba.capacity() >= spare.rgba.capacity()) spare = std::move(part);
  }
  if (IsRectEmpty(&changed)) return;
  if (xw.mapped) {
    canvas->putArea(xw.id, xw.image, changed, GetSysColor(COLOR_3DFACE));
    runFirstMapHook(xw);
  }
  if (xw.wanted && !xw.mapped) map(hwnd, xw);
}

void X11Display::Impl::defineCursor(unsigned shape) {
  cursorShape = shape;
  auto it = cursors.find(shape);
  if (it == cursors.end()) it = cursors.emplace(shape, XCreateFontCursor(dpy, shape)).first;
  for (auto& [hwnd, xw] : windows) XDefineCursor(dpy, xw.id, it->second);
}

void X11Display::Impl::syncTray(HWND hwnd, UINT id) {
  const X11Tray::Placement p = tray->placement(hwnd, id);
  std::lock_guard lock(mutex);
  if (p.window) {
    trayPublished[{hwnd, id}] = TrayPlacement{p.window, p.docked};
  } else {
    trayPublished.erase({hwnd, id});
  }
}

void X11Display::Impl::publishTip() {
  const ::Window tip = tray ? tray->shownTip() : 0;
  std::lock_guard lock(mutex);
  tipPublished = tip;
}

void X11Display::Impl::handleWindowEvent(HWND hwnd, XWin& xw, const XEvent& event) {
  switch (event.type) {
    case Expose:
      if (event.xexpose.count == 0 && !xw.image.empty()) canvas->put(xw.id, xw.image, 0, 0, GetSysColor(COLOR_3DFACE));
      break;
    case ConfigureNotify: {
      // Only the window manager's own word (a synthetic event in root coordinates) tells of a
      // move by the user; the real events echo our requests or the frame's inner offset.
      if (xw.popup || !xw.mapped || !event.xconfigure.send_event) break;
      const POINT at{event.xconfigure.x, event.xconfigure.y};
      if (at.x == xw.rect.left && at.y == xw.rect.top) break;
      const bool ours = std::any_of(xw.requested.begin(), xw.requested.end(),
                                    [at](POINT p) { return p.x == at.x && p.y == at.y; });
      if (ours) break;
      OffsetRect(&xw.rect, at.x - xw.rect.left, at.y - xw.rect.top);
      agent->postMove(hwnd, at.x, at.y);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      if (const WheelButton* wheel = WheelOf(event.xbutton.button)) {
        // One notch per press; the release that follows it means nothing.
        if (event.type != ButtonPress) break;
        const int x = xw.rect.left + event.xbutton.x;
        const int y = xw.rect.top + event.xbutton.y;
        InjectMouseMove(x, y);
        if (wheel->horizontal) {
          InjectMouseHWheel(wheel->delta, x, y);
        } else {
          InjectMouseWheel(wheel->delta, x, y);
        }
        break;
      }
      const UINT vk = VirtualButton(event.xbutton.button);
      if (!vk) break;
      const int x = xw.rect.left + event.xbutton.x;
      const int y = xw.rect.top + event.xbutton.y;
      InjectMouseMove(x, y);
      InjectMouseButton(vk, event.type == ButtonPress, x, y);
      break;
    }
    case MotionNotify:
      InjectMouseMove(xw.rect.left + event.xmotion.x, xw.rect.top + event.xmotion.y);
      break;
    case KeyPress:
    case KeyRelease: {
      XKeyEvent key = event.xkey;
      char text[8];
      KeySym keysym = NoSymbol;
      XLookupString(&key, text, sizeof(text), &keysym, nullptr);
      if (const UINT vk = X11Keymap::virtualKey(keysym)) {
        InjectKey(vk, event.type == KeyPress);
      } else if (event.type == KeyPress) {
        if (const char ch = X11Keymap::extraCharacter(keysym)) InjectChar(ch);
      }
      break;
    }
    case FocusIn:
      focusIn(hwnd, event.xfocus);
      break;
    case ClientMessage:
      if (event.xclient.message_type == wmProtocols && static_cast<Atom>(event.xclient.data.l[0]) == wmDelete) {
        // A window a modal dialog disabled does not close, as its close box would not either.
        if (IsWindow(hwnd) && IsWindowEnabled(hwnd)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
      }
      break;
    default:
      break;
  }
}

void X11Display::Impl::handle(const XEvent& event) {
  if (canvas->takeEvent(event)) return;
  auto it = byX.find(event.xany.window);
  if (it != byX.end()) {
    auto w = windows.find(it->second);
    if (w != windows.end()) handleWindowEvent(it->second, w->second, event);
    return;
  }
  if (!tray || !tray->owns(event.xany.window)) return;
  tray->handle(event);
  publishTip();
  // The tray coming or going moves icons between it and windows of their own.
  std::lock_guard lock(mutex);
  trayPublished.clear();
  for (const X11Tray::Placed& p : tray->placements()) {
    trayPublished[{p.hwnd, p.id}] = TrayPlacement{p.placement.window, p.placement.docked};
  }
}

void X11Display::Impl::drainEvents() {
  while (XPending(dpy) > 0) {
    XEvent event;
    XNextEvent(dpy, &event);
    handle(event);
  }
}

void X11Display::Impl::run() {
  for (;;) {
    std::uint64_t ticket;
    bool waited;  // a caller waits on sync(); only this thread moves syncDone
    std::deque<std::function<void()>> work;
    {
      std::lock_guard lock(mutex);
      if (stopping || lost) break;
      ticket = syncRequested;
      waited = syncDone < ticket;
      work.swap(commands);
    }
    for (auto& fn : work) {
      if (lost) break;
      fn();
    }
    if (lost) break;
    // A round trip to the server only for a caller waiting on sync(); what the commands drew
    // is sent as it stands (nothing at all when they found nothing to draw).
    if (waited) {
      XSync(dpy, False);
    } else {
      XFlush(dpy);
    }
    if (!lost) drainEvents();
    if (lost) break;
    bool idle;
    {
      std::lock_guard lock(mutex);
      if (waited) {
        syncDone = ticket;
        cv.notify_all();
      }
      idle = commands.empty() && syncRequested == ticket && !stopping;
    }
    if (!idle) continue;
    pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {wake[0], POLLIN, 0}};
    int timeout = refreshMs > 0 ? refreshMs : -1;
    const int tipDue = tray ? tray->msUntilTip() : -1;
    const bool forTip = tipDue >= 0 && (timeout < 0 || tipDue < timeout);
    if (forTip) timeout = tipDue;
    const int ready = XPending(dpy) > 0 ? 1 : poll(fds, 2, timeout);
    if (tray && tray->msUntilTip() == 0) {
      tray->showDueTip();
      publishTip();
    }
    if (ready == 0 && !forTip) {
      for (auto& [hwnd, xw] : windows) {
        if (xw.mapped) requestCompose(hwnd);
      }
    }
    char sink[64];
    while (read(wake[0], sink, sizeof(sink)) > 0) {
    }
  }
  if (lost) {
    // Nothing is sent to a server that is gone; what we hold of it goes with the connection.
    if (tray) tray->forget();
    if (canvas) canvas->forget();
  }
  if (tray) tray.reset();
  if (!lost) {
    for (auto& [hwnd, xw] : windows) XDestroyWindow(dpy, xw.id);
    for (auto& [shape, cursor] : cursors) XFreeCursor(dpy, cursor);
  }
  windows.clear();
  byX.clear();
  cursors.clear();
  canvas.reset();
  if (!lost) XSync(dpy, False);
  std::lock_guard lock(mutex);
  syncDone = syncRequested;
  finished = true;
  commands.clear();
  cv.notify_all();
}

std::unique_ptr<X11Display> X11Display::open(const std::string& name, int refreshMs) {
  XInitThreads();
  ::Display* dpy = XOpenDisplay(name.empty() ? nullptr : name.c_str());
  if (!dpy) return nullptr;
  XSetErrorHandler(&IgnoreXError);
  auto impl = std::make_unique<Impl>();
  impl->dpy = dpy;
  XSetIOErrorHandler(&ReturnFromIOError);
  XSetIOErrorExitHandler(dpy, &ConnectionLost, &impl->lost);
  impl->refreshMs = refreshMs;
  if (pipe2(impl->wake, O_NONBLOCK | O_CLOEXEC) != 0) return nullptr;
  impl->screen = DefaultScreen(dpy);
  impl->root = RootWindow(dpy, impl->screen);
  impl->width = DisplayWidth(dpy, impl->screen);
  impl->height = DisplayHeight(dpy, impl->screen);
  Visual* visual = DefaultVisual(dpy, impl->screen);
  if (visual->c_class != TrueColor || DefaultDepth(dpy, impl->screen) < 24) {
    sim::WriteErrorLine("skylet x11: the screen is not 24-bit TrueColor");
    return nullptr;
  }
  // One round trip to the server for all of them.
  struct Wanted {
    const char* name;
    Atom* into;
  };
  const Wanted wanted[] = {{"WM_PROTOCOLS", &impl->wmProtocols},
                           {"WM_DELETE_WINDOW", &impl->wmDelete},
                           {"_NET_WM_NAME", &impl->netWmName},
                           {"UTF8_STRING", &impl->utf8},
                           {"_NET_WM_WINDOW_TYPE", &impl->wmType},
                           {"_NET_WM_WINDOW_TYPE_NORMAL", &impl->typeNormal},
                           {"_NET_WM_WINDOW_TYPE_DIALOG", &impl->typeDialog},
                           {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &impl->typeMenu},
                           {"_NET_WM_WINDOW_TYPE_TOOLTIP", &impl->typeTooltip},
                           {"_MOTIF_WM_HINTS", &impl->motifHints},
                           {"_NET_ACTIVE_WINDOW", &impl->netActiveWindow}};
  char* names[std::size(wanted)];
  Atom atoms[std::size(wanted)] = {};
  for (std::size_t i = 0; i < std::size(wanted); ++i) names[i] = const_cast<char*>(wanted[i].name);
  XInternAtoms(dpy, names, static_cast<int>(std::size(wanted)), False, atoms);
  for (std::size_t i = 0; i < std::size(wanted); ++i) *wanted[i].into = atoms[i];
  InstallGdi();
  impl->canvas = std::make_unique<X11Canvas>(dpy, impl->screen);
  impl->tray = std::make_unique<X11Tray>(*impl->canvas, impl->screen, impl->width, impl->height);
  // A tray manager announces itself on the root window.
  XSelectInput(dpy, impl->root, StructureNotifyMask);
  impl->agent = std::make_unique<DisplayAgent>();
  return std::unique_ptr<X11Display>(new X11Display(std::move(impl)));
}

X11Display::X11Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  Impl* i = impl_.get();
  // What is on screen and in the tray already is shown from the start.
  for (HWND hwnd : VisibleTopLevels()) {
    i->post([i, f = FactsOf(hwnd)] { i->show(f, true); });
    i->requestCompose(hwnd);
  }
  for (const TrayIconInfo& icon : TrayIcons()) iconAdded(icon);
  i->thread = std::thread([i] { i->run(); });
}

X11Display::~X11Display() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wakeUp();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->agent.reset();
}

int X11Display::screenWidth() const { return impl_->width; }
int X11Display::screenHeight() const { return impl_->height; }

void X11Display::windowDestroyed(HWND hwnd) {
  Impl* i = impl_.get();
  i->post([i, hwnd] { i->destroy(hwnd); });
}

void X11Display::windowShown(HWND hwnd, bool visible) {
  Impl* i = impl_.get();
  if (!IsTopLevel(hwnd)) {
    // A child shown or hidden changes what its own rectangle shows.
    const HWND root = RootOf(hwnd);
    const RECT area = AreaInRoot(hwnd, root, RECT{});
    i->requestCompose(root, true, &area);
    return;
  }
  if (hwnd == (i->agent ? i->agent->hwnd() : nullptr)) return;
  i->post([i, f = FactsOf(hwnd), visible] { i->show(f, visible); });
  if (visible) i->requestCompose(hwnd);
}

void X11Display::windowMoved(HWND hwnd, const RECT& windowRect) {
  Impl* i = impl_.get();
  if (!IsTopLevel(hwnd)) {
    i->requestCompose(RootOf(hwnd));
    return;
  }
  i->post([i, hwnd, windowRect] {
    auto it = i->windows.find(hwnd);
    if (it != i->windows.end()) i->applyGeometry(it->second, windowRect);
  });
  i->requestCompose(hwnd);
}

void X11Display::windowInvalidated(HWND hwnd, const RECT& clientRect) {
  const HWND root = RootOf(hwnd);
  const RECT area = AreaInRoot(hwnd, root, clientRect);
  impl_->requestCompose(root, true, &area);
}

void X11Display::inputTaken(bool moreWaiting) {
  Impl* i = impl_.get();
  if (!i->agent || GetCurrentThreadId() != GetWindowThreadProcessId(i->agent->hwnd(), nullptr)) return;
  std::set<HWND> waiting;
  {
    std::lock_guard lock(i->mutex);
    if (i->afterInput.empty()) return;
    if (moreWaiting && ++i->inputTakenMeanwhile < kInputBeforeCompose) return;
    waiting.swap(i->afterInput);
  }
  for (HWND root : waiting) i->requestCompose(root, false, nullptr, false);
}

void X11Display::windowTextChanged(HWND hwnd) {
  Impl* i = impl_.get();
  if (IsTopLevel(hwnd)) {
    i->post([i, f = FactsOf(hwnd)] {
      auto it = i->windows.find(f.hwnd);
      if (it != i->windows.end()) i->setNames(it->second.id, f.text);
    });
    i->requestCompose(hwnd);
    return;
  }
  const HWND root = RootOf(hwnd);
  const RECT area = AreaInRoot(hwnd, root, RECT{});
  i->requestCompose(root, true, &area);
}

void X11Display::cursorChanged(HCURSOR cursor) {
  unsigned shape = XC_left_ptr;
  for (const CursorForm& c : kCursors) {
    if (cursor && LoadCursorA(nullptr, c.id) == cursor) {
      shape = c.shape;
      break;
    }
  }
  Impl* i = impl_.get();
  i->post([i, shape] {
    if (shape != i->cursorShape || i->cursors.empty()) i->defineCursor(shape);
  });
}

void X11Display::iconAdded(const TrayIconInfo& icon) {
  Impl* i = impl_.get();
  std::optional<RgbaImage> tip;
  {
    std::lock_guard lock(i->mutex);
    auto [at, added] = i->tipsDrawn.try_emplace({icon.hwnd, icon.id}, icon.tip);
    if (added || at->second != icon.tip) {
      at->second = icon.tip;
      tip.emplace();
    }
  }
  if (tip) *tip = TipImage(icon.tip);
  i->post([i, icon, image = IconImage(icon.icon), tip = std::move(tip)] {
    i->tray->show(icon, image, tip);
    i->syncTray(icon.hwnd, icon.id);
  });
}

void X11Display::iconChanged(const TrayIconInfo& icon) { iconAdded(icon); }

void X11Display::iconRemoved(HWND hwnd, UINT id) {
  Impl* i = impl_.get();
  {
    std::lock_guard lock(i->mutex);
    i->tipsDrawn.erase({hwnd, id});
  }
  i->post([i, hwnd, id] {
    i->tray->remove(hwnd, id);
    i->syncTray(hwnd, id);
  });
}

void X11Display::trayRestarted() {
  Impl* i = impl_.get();
  {
    std::lock_guard lock(i->mutex);
    i->tipsDrawn.clear();
  }
  i->post([i] {
    i->tray->removeAll();
    std::lock_guard lock(i->mutex);
    i->trayPublished.clear();
    i->tipPublished = 0;
  });
}

void X11Display::sync() {
  std::unique_lock lock(impl_->mutex);
  const std::uint64_t ticket = ++impl_->syncRequested;
  lock.unlock();
  impl_->wakeUp();
  lock.lock();
  impl_->cv.wait(lock, [&] { return impl_->syncDone >= ticket || impl_->finished || !impl_->thread.joinable(); });
}

unsigned long X11Display::windowFor(HWND hwnd) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->published.find(hwnd);
  return it == impl_->published.end() ? 0 : it->second;
}

unsigned long X11Display::trayTip() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->tipPublished;
}

void X11Display::windowActivated(HWND hwnd) {
  Impl* i = impl_.get();
  if (!IsTopLevel(hwnd)) return;
  i->post([i, hwnd] {
    // A window is often made active before it is shown: it gets the focus as it maps.
    i->activeHwnd = hwnd;
    auto it = i->windows.find(hwnd);
    if (it != i->windows.end() && it->second.mapped) i->focus(it->second);
  });
}

X11Display::TrayPlacement X11Display::trayPlacement(HWND hwnd, UINT id) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->trayPublished.find({hwnd, id});
  return it == impl_->trayPublished.end() ? TrayPlacement{} : it->second;
}

}  // namespace plat::display
