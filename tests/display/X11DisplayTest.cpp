// The x11 display against a real X server (Xvfb, started here; skipped when it is missing).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/Display.h"
#include "platform/display/X11Display.h"
#include "platform/display/X11Pixels.h"
#include "platform/user/MenuApi.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/DesktopProgram.h"
#include "tests/support/DesktopSession.h"
#include "tests/support/XvfbServer.h"

#include <X11/Xatom.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace {

using displaytest::Inbox;
using displaytest::MakeWindow;
using plat::display::X11Display;

constexpr COLORREF kRed = RGB(200, 30, 30);
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;

class X11Test : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_.start();
    name_ = server_.name();
  }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    if (name_.empty()) GTEST_SKIP() << "Xvfb is not available";
    XInitThreads();
    plat::InstallGdi();
    display_ = X11Display::open(name_);
    ASSERT_NE(display_, nullptr);
    plat::SetDisplay(display_.get(), display_->screenWidth(), display_->screenHeight());
    plat::SetTrayDisplay(display_.get());
    x_ = XOpenDisplay(name_.c_str());
    ASSERT_NE(x_, nullptr);
    Visual* v = DefaultVisual(x_, DefaultScreen(x_));
    pixels_ = std::make_unique<plat::display::X11Pixels>(v->red_mask, v->green_mask, v->blue_mask);
    Inbox().clear();
  }
  void TearDown() override {
    for (HWND w : windows_) DestroyWindow(w);
    plat::ClearTrayIcons();
    plat::SetDisplay(nullptr);
    plat::SetTrayDisplay(nullptr);
    display_.reset();
    if (x_) XCloseDisplay(x_);
    plat::ReleaseThreadQueue();
  }

  HWND make(const char* caption, DWORD style = kDialogStyle, RECT rect = RECT{100, 100, 340, 260}) {
    HWND w = MakeWindow(caption, style, rect, kRed);
    windows_.push_back(w);
    return w;
  }
  // The model's loop runs what the display asked of it, then the display catches up.
  void settle() {
    for (int round = 0; round < 3; ++round) {
      plat::PumpPending();
      display_->sync();
    }
    plat::PumpPending();
  }
  // Events from "the user": sent through the test's own connection, then handed to the model.
  void deliver(::Window target, XEvent& ev, long mask) {
    ev.xany.display = x_;
    ev.xany.window = target;
    XSendEvent(x_, target, False, mask, &ev);
    XSync(x_, False);
    settle();
  }
  void button(::Window target, int type, unsigned which, int x, int y, int rootX = 0, int rootY = 0) {
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.root = DefaultRootWindow(x_);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.x_root = rootX;
    ev.xbutton.y_root = rootY;
    ev.xbutton.button = which;
    ev.xbutton.same_screen = True;
    deliver(target, ev, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
  }
  std::string nameOf(::Window w) {
    char* name = nullptr;
    std::string out;
    if (XFetchName(x_, w, &name) && name) out = name;
    if (name) XFree(name);
    return out;
  }
  bool inTree(::Window w) {
    ::Window root, parent, *kids = nullptr;
    unsigned n = 0;
    bool found = false;
    if (XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &kids, &n)) {
      for (unsigned i = 0; i < n; ++i) found |= kids[i] == w;
    }
    if (kids) XFree(kids);
    return found;
  }
  XWindowAttributes attributes(::Window w) {
    XWindowAttributes a{};
    XGetWindowAttributes(x_, w, &a);
    return a;
  }
  // Until done holds, the model and the display catching up in between (another process
  // of the desktop, or a wait of real time, is on the way).
  bool eventually(const std::function<bool()>& done) {
    return testsupport::Eventually(done, [this] {
      XSync(x_, False);
      settle();
    });
  }
  ::Window inputFocus() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x_, &focus, &revert);
    return focus;
  }
  // Drawn through a window DC (GetDC ... ReleaseDC), not in WM_PAINT.
  void fillOutsidePaint(HWND w, RECT area, COLORREF color) {
    HDC dc = GetDC(w);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(w, dc);
  }
  COLORREF pixelAt(::Window w, int x, int y) {
    XImage* shown = XGetImage(x_, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!shown) return CLR_INVALID;
    const COLORREF c = pixels_->unpack(XGetPixel(shown, 0, 0));
    XDestroyImage(shown);
    return c;
  }
  void crossing(::Window target, int type, int rootX, int rootY) {
    XEvent ev{};
    ev.xcrossing.type = type;
    ev.xcrossing.root = DefaultRootWindow(x_);
    ev.xcrossing.x_root = rootX;
    ev.xcrossing.y_root = rootY;
    ev.xcrossing.mode = NotifyNormal;
    ev.xcrossing.same_screen = True;
    deliver(target, ev, type == EnterNotify ? EnterWindowMask : LeaveWindowMask);
  }
  std::vector<displaytest::Received> received(UINT message) {
    std::vector<displaytest::Received> out;
    for (const auto& r : Inbox()) {
      if (r.message == message) out.push_back(r);
    }
    return out;
  }

  static inline testsupport::XvfbServer server_;
  static inline std::string name_;
  std::unique_ptr<X11Display> display_;
  ::Display* x_ = nullptr;
  std::unique_ptr<plat::display::X11Pixels> pixels_;
  std::vector<HWND> windows_;
};

TEST_F(X11Test, EachShownWindowIsAnXWindowWithItsCaptionPlaceAndPixels) {
  HWND w = make("Skylet Settings");
  settle();
  const ::Window xw = display_->windowFor(w);
  ASSERT_NE(xw, 0u);
  EXPECT_TRUE(inTree(xw));
  EXPECT_EQ(nameOf(xw), "Skylet Settings");
  XWindowAttributes a = attributes(xw);
  EXPECT_EQ(a.x, 100);
  EXPECT_EQ(a.y, 100);
  EXPECT_EQ(a.width, 240);
  EXPECT_EQ(a.height, 160);
  EXPECT_EQ(a.map_state, IsViewable);
  EXPECT_FALSE(a.override_redirect);

  // What the server shows is what the model composes, pixel for pixel.
  const plat::RgbaImage model = plat::CaptureWindow(w);
  XImage* shown = XGetImage(x_, xw, 0, 0, 240, 160, AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  int differ = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 240; ++x) differ += pixels_->unpack(XGetPixel(shown, x, y)) != model.pixel(x, y);
  }
  XDestroyImage(shown);
  EXPECT_EQ(differ, 0);

  SetWindowTextA(w, "Renamed");
  MoveWindow(w, 300, 200, 250, 170, TRUE);
  settle();
  EXPECT_EQ(nameOf(xw), "Renamed");
  a = attributes(xw);
  EXPECT_EQ(a.x, 300);
  EXPECT_EQ(a.y, 200);
  EXPECT_EQ(a.width, 250);

  ShowWindow(w, SW_HIDE);
  settle();
  EXPECT_EQ(attributes(xw).map_state, IsUnmapped);
  DestroyWindow(w);
  settle();
  EXPECT_EQ(display_->windowFor(w), 0u);
  EXPECT_FALSE(inTree(xw));
}

// The display composes on change only, with no timer behind it: what a window draws outside
// WM_PAINT (GetDC ... ReleaseDC) reaches the screen because the release tells the display.
TEST_F(X11Test, DrawingOutsidePaintReachesTheScreenWithoutARefreshTimer) {
  HWND w = make("Drawn later");
  settle();
  const ::Window xw = display_->windowFor(w);
  ASSERT_NE(xw, 0u);
  POINT inside{20, 20};
  ClientToScreen(w, &inside);
  RECT wr;
  GetWindowRect(w, &wr);
  const int x = inside.x - wr.left, y = inside.y - wr.top;
  auto shownAt = [&] {
    XImage* shown = XGetImage(x_, xw, x, y, 1, 1, AllPlanes, ZPixmap);
    const COLORREF c = shown ? pixels_->unpack(XGetPixel(shown, 0, 0)) : CLR_INVALID;
    if (shown) XDestroyImage(shown);
    return c;
  };
  EXPECT_EQ(shownAt(), kRed);
  fillOutsidePaint(w, RECT{0, 0, 60, 60}, RGB(20, 40, 220));
  settle();
  EXPECT_EQ(shownAt(), RGB(20, 40, 220));
}

// A change in one place is put on the server there only; what the server shows stays the
// model's image everywhere, around the change as well.
TEST_F(X11Test, APartRedrawnReachesTheScreenInItsPlaceAndTheRestStays) {
  HWND w = make("Redrawn in part");
  settle();
  const ::Window xw = display_->windowFor(w);
  ASSERT_NE(xw, 0u);
  fillOutsidePaint(w, RECT{13, 7, 29, 18}, RGB(30, 160, 60));
  settle();
  RECT wr;
  GetWindowRect(w, &wr);
  const int width = wr.right - wr.left, height = wr.bottom - wr.top;
  const plat::RgbaImage model = plat::CaptureWindow(w);
  ASSERT_EQ(model.width, width);
  XImage* shown = XGetImage(x_, xw, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  int differ = 0, painted = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = pixels_->unpack(XGetPixel(shown, x, y));
      differ += c != model.pixel(x, y);
      painted += c == RGB(30, 160, 60);
    }
  }
  XDestroyImage(shown);
  EXPECT_EQ(differ, 0);
  EXPECT_EQ(painted, 16 * 11);
}

TEST_F(X11Test, PopupsAreLeftToUsAndChildrenAreNoWindowsOfTheirOwn) {
  HWND popup = make("", WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{50, 50, 150, 120});
  HWND child = CreateWindowExA(0, "DisplayTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, popup, nullptr,
                               nullptr, nullptr);
  settle();
  ASSERT_NE(display_->windowFor(popup), 0u);
  EXPECT_TRUE(attributes(display_->windowFor(popup)).override_redirect);
  EXPECT_EQ(display_->windowFor(child), 0u);
}

// The X server's wheel buttons (4 and 5, and 6 and 7 for the tilt) become WM_MOUSEWHEEL /
// WM_MOUSEHWHEEL for the focus window, one notch per press, and never clicks.
TEST_F(X11Test, WheelButtonsBecomeWheelMessagesAndNoClicks) {
  HWND w = make("Wheel");
  SetForegroundWindow(w);
  SetFocus(w);
  settle();
  const ::Window xw = display_->windowFor(w);
  ASSERT_NE(xw, 0u);
  RECT wr;
  GetWindowRect(w, &wr);
  const struct {
    unsigned button;
    UINT msg;
    int delta;
  } cases[] = {{4, WM_MOUSEWHEEL, WHEEL_DELTA},
               {5, WM_MOUSEWHEEL, -WHEEL_DELTA},
               {6, WM_MOUSEHWHEEL, -WHEEL_DELTA},
               {7, WM_MOUSEHWHEEL, WHEEL_DELTA}};
  for (const auto& c : cases) {
    Inbox().clear();
    button(xw, ButtonPress, c.button, 30, 40);
    button(xw, ButtonRelease, c.button, 30, 40);
    std::vector<displaytest::Received> seen;
    for (const auto& r : Inbox()) {
      if (r.message != WM_MOUSEMOVE) seen.push_back(r);
    }
    ASSERT_EQ(seen.size(), 1u) << "button " << c.button << ": one message per notch, no click";
    EXPECT_EQ(seen[0].message, c.msg) << c.button;
    EXPECT_EQ(static_cast<SHORT>(HIWORD(seen[0].wParam)), c.delta) << c.button;
    EXPECT_EQ(seen[0].lParam, MAKELPARAM(wr.left + 30, wr.top + 40)) << "screen coordinates";
  }
}

TEST_F(X11Test, PointerAndKeysBecomeTheModelsInput) {
  HWND w = make("Input");
  settle();
  const ::Window xw = display_->windowFor(w);
  ASSERT_NE(xw, 0u);
  RECT wr;
  GetWindowRect(w, &wr);
  POINT client{10, 12};
  ClientToScreen(w, &client);
  button(xw, ButtonPress, Button1, client.x - wr.left, client.y - wr.top);
  button(xw, ButtonRelease, Button1, client.x - wr.left, client.y - wr.top);
  auto downs = received(WM_LBUTTONDOWN);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].hwnd, w);
  EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 12));
  EXPECT_EQ(received(WM_LBUTTONUP).size(), 1u);

  SetFocus(w);
  XEvent key{};
  key.xkey.type = KeyPress;
  key.xkey.root = DefaultRootWindow(x_);
  key.xkey.keycode = XKeysymToKeycode(x_, XK_b);
  key.xkey.same_screen = True;
  deliver(xw, key, KeyPressMask);
  key.xkey.type = KeyRelease;
  deliver(xw, key, KeyReleaseMask);
  auto keys = received(WM_KEYDOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('B'));
  auto chars = received(WM_CHAR);
  ASSERT_EQ(chars.size(), 1u) << "the model's TranslateMessage makes the character";
  EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>('b'));
  EXPECT_EQ(received(WM_KEYUP).size(), 1u);
}

TEST_F(X11Test, CloseRequestIsWmCloseUnlessTheWindowIsDisabled) {
  HWND w = make("Close me");
  settle();
  const ::Window xw = display_->windowFor(w);
  ASSERT_NE(xw, 0u);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.message_type = XInternAtom(x_, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(x_, "WM_DELETE_WINDOW", False));
  EnableWindow(w, FALSE);
  deliver(xw, ev, NoEventMask);
  EXPECT_TRUE(received(WM_CLOSE).empty()) << "a modal dialog owns it";
  EnableWindow(w, TRUE);
  deliver(xw, ev, NoEventMask);
  EXPECT_EQ(received(WM_CLOSE).size(), 1u);
}

// The program's hidden controller is shown by its modal loop and hides itself as it paints:
// on the X server it never appears, not even for a moment.
LRESULT CALLBACK HidingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    ShowWindow(hwnd, SW_HIDE);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(X11Test, AWindowThatHidesAsItPaintsIsNeverMapped) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &HidingProc;
  wc.lpszClassName = "HidingWindow";
  RegisterClassA(&wc);
  XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
  XSync(x_, False);
  HWND hiding = CreateWindowExA(0, "HidingWindow", "HideDlg", WS_POPUP, 0, 0, 90, 50, nullptr, nullptr, nullptr,
                                nullptr);
  windows_.push_back(hiding);
  ShowWindow(hiding, SW_SHOW);
  settle();
  HWND shown = make("Shown");  // maps as usual, after the hiding one had its chance
  ASSERT_FALSE(IsWindowVisible(hiding));
  ASSERT_TRUE(eventually([&] { return attributes(display_->windowFor(shown)).map_state == IsViewable; }));
  const ::Window hidingX = display_->windowFor(hiding);
  int maps = 0;
  XEvent ev;
  while (XCheckTypedEvent(x_, MapNotify, &ev)) maps += ev.xmap.window == hidingX;
  EXPECT_EQ(maps, 0);
  XSelectInput(x_, DefaultRootWindow(x_), NoEventMask);
}

// A window whose press changes its colour (and asks for a paint) and whose release changes
// nothing, logging the order of its button messages and paints.
std::vector<UINT> g_pressLog;
constexpr COLORREF kPressed = RGB(20, 40, 220);

LRESULT CALLBACK PressPaintProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      g_pressLog.push_back(msg);
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(kPressed));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      g_pressLog.push_back(msg);
      return 0;
    case WM_PAINT:
      g_pressLog.push_back(msg);
      return displaytest::TestWindowProc(hwnd, msg, wParam, lParam);
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// The display composes a window when its thread runs the display's posted task, and posted
// messages come before input. A press and release queued together (a click as the server
// delivers it) must not get a frame between them: the press's paint waits, as painting does
// on the platform, until the input is taken, and the frame after it still reaches the
// server though the release asks for nothing. A backlog of input delays it only so far.
TEST_F(X11Test, AComposeWaitsForTheInputQueuedBehindItButNotForever) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &PressPaintProc;
  wc.lpszClassName = "PressPaintWindow";
  RegisterClassA(&wc);
  struct Case {
    const char* name;
    int movesAfterRelease;
    size_t paintBy;  // the log's length by the first paint after the press, at most
  };
  const Case cases[] = {{"a click", 0, 3}, {"a click and a long run of moves", 60, 3 + 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND w = CreateWindowExA(0, "PressPaintWindow", "Pressed", kDialogStyle & ~WS_VISIBLE, 100, 100, 340, 260,
                             nullptr, nullptr, nullptr, nullptr);
    windows_.push_back(w);
    SetWindowLongPtrA(w, GWLP_USERDATA, static_cast<LONG_PTR>(kRed));
    ShowWindow(w, SW_SHOWNORMAL);
    settle();
    const ::Window xw = display_->windowFor(w);
    ASSERT_NE(xw, 0u);
    POINT at{30, 30};
    ClientToScreen(w, &at);
    RECT wr;
    GetWindowRect(w, &wr);
    ASSERT_EQ(pixelAt(xw, at.x - wr.left, at.y - wr.top), kRed);
    g_pressLog.clear();
    // Queued before the thread looks at its queue again.
    plat::InjectMouseButton(VK_LBUTTON, true, at.x, at.y);
    plat::InjectMouseButton(VK_LBUTTON, false, at.x, at.y);
    for (int i = 0; i < c.movesAfterRelease; ++i) plat::InjectMouseMove(at.x + i % 2, at.y);
    settle();
    auto indexOf = [](UINT message) {
      return static_cast<size_t>(std::find(g_pressLog.begin(), g_pressLog.end(), message) - g_pressLog.begin());
    };
    const size_t paint = indexOf(WM_PAINT);
    ASSERT_LT(paint, g_pressLog.size()) << "the press's paint came";
    EXPECT_LT(indexOf(WM_LBUTTONUP), paint) << "no frame between the press and its release";
    EXPECT_LE(paint + 1, c.paintBy);
    EXPECT_EQ(pixelAt(xw, at.x - wr.left, at.y - wr.top), kPressed);
    DestroyWindow(w);
    windows_.pop_back();
    settle();
  }
}

// The start's hook runs once, when the first window is on the server with its pixels, and
// never again for the windows after it.
std::atomic<int> g_firstMapRuns{0};

TEST_F(X11Test, TheFirstMapHookRunsOnceWhenTheFirstWindowIsOnTheServer) {
  g_firstMapRuns = 0;
  plat::OnFirstWindowMapped([] { g_firstMapRuns += 1; });
  HWND hidden = CreateWindowExA(0, "Static", "Never shown", WS_POPUP, 0, 0, 90, 50, nullptr, nullptr,
                                nullptr, nullptr);
  windows_.push_back(hidden);
  settle();
  EXPECT_EQ(g_firstMapRuns.load(), 0);  // a window that is not shown is no start
  HWND first = make("First");
  ASSERT_TRUE(eventually([] { return g_firstMapRuns.load() > 0; }));
  EXPECT_EQ(attributes(display_->windowFor(first)).map_state, IsViewable);
  HWND second = make("Second", kDialogStyle, RECT{400, 100, 600, 200});
  ASSERT_TRUE(eventually([&] { return attributes(display_->windowFor(second)).map_state == IsViewable; }));
  ShowWindow(first, SW_HIDE);
  settle();
  ShowWindow(first, SW_SHOW);
  settle();
  EXPECT_EQ(g_firstMapRuns.load(), 1);
}

// The model's active window has the X focus, and the focus given on the X side (by the user
// through a window manager) makes its window the model's active one, caption and all.
TEST_F(X11Test, TheActiveWindowAndTheXFocusFollowEachOther) {
  HWND first = make("First", kDialogStyle, RECT{100, 100, 340, 260});
  HWND second = make("Second", kDialogStyle, RECT{400, 100, 640, 260});
  SetForegroundWindow(second);
  ASSERT_TRUE(eventually([&] { return inputFocus() == display_->windowFor(second); }));
  const ::Window firstX = display_->windowFor(first);
  const ::Window secondX = display_->windowFor(second);
  const COLORREF activeCaption = pixelAt(secondX, 150, 10);

  XSetInputFocus(x_, firstX, RevertToParent, CurrentTime);
  ASSERT_TRUE(eventually([&] { return GetForegroundWindow() == first; }));
  ASSERT_TRUE(eventually([&] { return pixelAt(firstX, 150, 10) == activeCaption; })) << "first drawn active";
  EXPECT_NE(pixelAt(secondX, 150, 10), activeCaption) << "second drawn inactive";
  EXPECT_EQ(inputFocus(), firstX) << "no focus fight after the change";
}

class X11TrayTest : public X11Test {
 protected:
  NOTIFYICONDATAA record(HWND owner, HICON icon, const char* tip) {
    NOTIFYICONDATAA d{};
    d.cbSize = sizeof d;
    d.hWnd = owner;
    d.uID = 7;
    d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    d.uCallbackMessage = displaytest::kTrayCallback;
    d.hIcon = icon;
    std::snprintf(d.szTip, sizeof d.szTip, "%s", tip);
    return d;
  }
};

TEST_F(X11TrayTest, WithoutATrayTheIconIsAWindowOfItsOwnThatTakesClicks) {
  HWND owner = make("controller", WS_POPUP);
  HICON icon = displaytest::MakeIcon(RGB(10, 200, 30), 16);
  NOTIFYICONDATAA d = record(owner, icon, "Skylet: connected");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  settle();
  const auto placed = display_->trayPlacement(owner, 7);
  ASSERT_NE(placed.window, 0u);
  EXPECT_FALSE(placed.docked);
  EXPECT_EQ(nameOf(placed.window), "Skylet: connected");
  const XWindowAttributes a = attributes(placed.window);
  EXPECT_EQ(a.map_state, IsViewable);
  // The icon fills the stand-in; its see-through half shows the window's background.
  XImage* shown = XGetImage(x_, placed.window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(pixels_->unpack(XGetPixel(shown, a.width * 3 / 4, a.height / 2)), RGB(10, 200, 30));
  EXPECT_NE(pixels_->unpack(XGetPixel(shown, a.width / 4, a.height / 2)), RGB(10, 200, 30));
  XDestroyImage(shown);

  button(placed.window, ButtonPress, Button1, 5, 5);
  button(placed.window, ButtonRelease, Button1, 5, 5);
  button(placed.window, ButtonPress, Button3, 5, 5);
  auto calls = received(displaytest::kTrayCallback);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].wParam, 7u);
  EXPECT_EQ(calls[0].lParam, WM_LBUTTONDOWN);
  EXPECT_EQ(calls[1].lParam, WM_LBUTTONUP);
  EXPECT_EQ(calls[2].lParam, WM_RBUTTONDOWN);

  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));
  settle();
  EXPECT_EQ(display_->trayPlacement(owner, 7).window, 0u);
  EXPECT_FALSE(inTree(placed.window));
  DestroyIcon(icon);
}

// The stand-in's title is one line; resting the pointer on the icon shows its whole tip near
// the pointer, leaving hides it, and a press tells the program where the pointer is (its
// menu opens there).
TEST_F(X11TrayTest, TheStandInHasAOneLineTitleATipOnRestAndThePointersPlace) {
  HWND owner = make("controller", WS_POPUP);
  HICON icon = displaytest::MakeIcon(RGB(10, 200, 30), 16);
  NOTIFYICONDATAA d = record(owner, icon, "Skylet Adapter\nConnected");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  settle();
  const ::Window standIn = display_->trayPlacement(owner, 7).window;
  ASSERT_NE(standIn, 0u);
  EXPECT_EQ(nameOf(standIn), "Skylet Adapter - Connected");

  const XWindowAttributes a = attributes(standIn);
  const int restX = a.x + 5, restY = a.y + 5;
  crossing(standIn, EnterNotify, restX, restY);
  ASSERT_TRUE(eventually([&] { return display_->trayTip() != 0; }));
  const ::Window tip = display_->trayTip();
  const XWindowAttributes t = attributes(tip);
  EXPECT_EQ(t.map_state, IsViewable);
  EXPECT_TRUE(t.override_redirect);
  EXPECT_GT(t.height, 20) << "two lines";
  EXPECT_LE(t.x + t.width, 1280);
  EXPECT_LE(t.y + t.height, 1024) << "on the screen, above the pointer at the bottom";
  EXPECT_LT(t.y, restY);
  EXPECT_EQ(pixelAt(tip, t.width - 3, t.height / 2), static_cast<COLORREF>(GetSysColor(COLOR_INFOBK)));

  crossing(standIn, LeaveNotify, restX, restY);
  EXPECT_EQ(display_->trayTip(), 0u);
  EXPECT_EQ(attributes(tip).map_state, IsUnmapped);

  button(standIn, ButtonPress, Button3, 5, 5, restX, restY);
  POINT cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, restX);
  EXPECT_EQ(cursor.y, restY);
  Shell_NotifyIconA(NIM_DELETE, &d);
  DestroyIcon(icon);
}

// The program sets its icon on every status tick: an update that changes nothing leaves the
// icon's window alone (no new name, no drawing); a new picture is drawn.
TEST_F(X11TrayTest, OnlyAChangedIconOrTipIsDrawnOrNamedAgain) {
  HWND owner = make("controller", WS_POPUP);
  HICON green = displaytest::MakeIcon(RGB(10, 200, 30), 16);
  HICON blue = displaytest::MakeIcon(RGB(20, 40, 220), 16);
  NOTIFYICONDATAA d = record(owner, green, "Skylet");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  settle();
  const ::Window standIn = display_->trayPlacement(owner, 7).window;
  ASSERT_NE(standIn, 0u);
  const XWindowAttributes a = attributes(standIn);
  const int x = a.width * 3 / 4, y = a.height / 2;
  ASSERT_EQ(pixelAt(standIn, x, y), RGB(10, 200, 30));
  // The test paints over the icon; a redraw would put it back.
  XSelectInput(x_, standIn, PropertyChangeMask);
  GC gc = XCreateGC(x_, standIn, 0, nullptr);
  XSetForeground(x_, gc, 0);
  XFillRectangle(x_, standIn, gc, 0, 0, a.width, a.height);
  XFreeGC(x_, gc);
  XSync(x_, False);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  settle();
  XSync(x_, False);
  EXPECT_EQ(pixelAt(standIn, x, y), RGB(0, 0, 0)) << "not drawn again";
  XEvent ev;
  EXPECT_FALSE(XCheckTypedWindowEvent(x_, standIn, PropertyNotify, &ev)) << "not named again";

  d.hIcon = blue;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  settle();
  EXPECT_EQ(pixelAt(standIn, x, y), RGB(20, 40, 220));
  EXPECT_FALSE(XCheckTypedWindowEvent(x_, standIn, PropertyNotify, &ev)) << "the same tip";
  std::snprintf(d.szTip, sizeof d.szTip, "%s", "Skylet: connected");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  settle();
  XSync(x_, False);
  EXPECT_TRUE(XCheckTypedWindowEvent(x_, standIn, PropertyNotify, &ev)) << "a new tip is a new name";
  EXPECT_EQ(nameOf(standIn), "Skylet: connected");
  Shell_NotifyIconA(NIM_DELETE, &d);
  DestroyIcon(green);
  DestroyIcon(blue);
}

TEST_F(X11TrayTest, WithATrayManagerTheIconAsksToDock) {
  // The test plays the desktop's tray: it owns the selection and hears the request.
  const ::Window manager = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 0, 0, 100, 30, 0, 0, 0);
  const Atom selection = XInternAtom(x_, "_NET_SYSTEM_TRAY_S0", False);
  XSetSelectionOwner(x_, selection, manager, CurrentTime);
  XSync(x_, False);
  HWND owner = make("controller", WS_POPUP);
  HICON icon = displaytest::MakeIcon(RGB(10, 200, 30), 16);
  NOTIFYICONDATAA d = record(owner, icon, "Skylet");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  settle();
  const auto placed = display_->trayPlacement(owner, 7);
  ASSERT_NE(placed.window, 0u);
  EXPECT_TRUE(placed.docked);
  XSync(x_, False);
  XEvent ev{};
  ASSERT_TRUE(XCheckTypedWindowEvent(x_, manager, ClientMessage, &ev));
  EXPECT_EQ(ev.xclient.message_type, XInternAtom(x_, "_NET_SYSTEM_TRAY_OPCODE", False));
  EXPECT_EQ(ev.xclient.data.l[1], 0) << "SYSTEM_TRAY_REQUEST_DOCK";
  EXPECT_EQ(static_cast<::Window>(ev.xclient.data.l[2]), placed.window);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom xembed = XInternAtom(x_, "_XEMBED_INFO", False);
  ASSERT_EQ(XGetWindowProperty(x_, placed.window, xembed, 0, 2, False, xembed, &type, &format, &count, &after, &data),
            Success);
  EXPECT_EQ(count, 2u);
  if (data) XFree(data);
  XDestroyWindow(x_, manager);
  XSync(x_, False);
  settle();
  // The tray went away: the icon stands on its own again.
  const auto after2 = display_->trayPlacement(owner, 7);
  EXPECT_NE(after2.window, 0u);
  EXPECT_FALSE(after2.docked);
  EXPECT_EQ(attributes(after2.window).map_state, IsViewable);
  DestroyIcon(icon);
}

// The desktop a user has: a window manager (openbox) and a system tray (trayer) on the
// suite's X server. Skipped when either is not installed.
class X11DesktopTest : public X11TrayTest {
 protected:
  static void SetUpTestSuite() {
    X11Test::SetUpTestSuite();
    if (name_.empty()) return;
    desktop_ = testsupport::StartDesktop(wm_, tray_, name_);
  }
  static void TearDownTestSuite() {
    tray_.stop();
    wm_.stop();
    X11Test::TearDownTestSuite();
  }
  void SetUp() override {
    if (!desktop_) GTEST_SKIP() << "openbox or trayer is not available";
    X11TrayTest::SetUp();
  }
  // The window manager's frame around our window (the window itself when it has none).
  ::Window frameOf(::Window w) {
    ::Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    ::Window frame = w;
    while (XQueryTree(x_, frame, &root, &parent, &kids, &n) && parent && parent != root) {
      if (kids) XFree(kids);
      kids = nullptr;
      frame = parent;
    }
    if (kids) XFree(kids);
    return frame;
  }

  static inline testsupport::DesktopProgram wm_;
  static inline testsupport::DesktopProgram tray_;
  static inline bool desktop_ = false;
};

// We draw the caption ourselves: the manager adds none, so each window has one title bar,
// of the model's size; popups are left to us altogether.
TEST_F(X11DesktopTest, EveryTopLevelWindowHasOneTitleBar) {
  const struct {
    const char* what;
    DWORD style;
  } cases[] = {{"dialog", kDialogStyle}, {"main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE}};
  for (const auto& c : cases) {
    HWND w = make(c.what, c.style, RECT{200, 150, 500, 400});
    ASSERT_TRUE(eventually([&] { return frameOf(display_->windowFor(w)) != display_->windowFor(w); }))
        << c.what << ": the manager frames it";
    const ::Window xw = display_->windowFor(w);
    ::Window child = 0;
    int x = 0, y = 0;
    XTranslateCoordinates(x_, xw, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
    const XWindowAttributes frame = attributes(frameOf(xw));
    EXPECT_EQ(frame.width, 300) << c.what << ": no border of the manager's";
    EXPECT_EQ(frame.height, 250) << c.what << ": no title bar of the manager's";
    EXPECT_EQ(x, 200) << c.what;
    EXPECT_EQ(y, 150) << c.what;
  }
  HWND popup = make("", WS_POPUP | WS_BORDER | WS_VISIBLE, RECT{50, 50, 150, 120});
  settle();
  EXPECT_TRUE(attributes(display_->windowFor(popup)).override_redirect);
}

// A shown window is the active one, caption and keyboard focus; a click on another window
// makes that one active, in the model and for the manager.
TEST_F(X11DesktopTest, AShownWindowIsActiveAndAClickActivatesAnother) {
  HWND first = make("First", kDialogStyle, RECT{100, 100, 340, 260});
  ASSERT_TRUE(eventually([&] { return inputFocus() == display_->windowFor(first) && GetForegroundWindow() == first; }));
  HWND second = make("Second", kDialogStyle, RECT{400, 100, 640, 260});
  ASSERT_TRUE(
      eventually([&] { return inputFocus() == display_->windowFor(second) && GetForegroundWindow() == second; }));
  button(display_->windowFor(first), ButtonPress, Button1, 100, 100);
  button(display_->windowFor(first), ButtonRelease, Button1, 100, 100);
  EXPECT_TRUE(eventually([&] { return inputFocus() == display_->windowFor(first) && GetForegroundWindow() == first; }));
}

// Docked into the tray, the icon has the tray's size, square, and shows its picture; the tip
// shows there too when the pointer rests on it.
TEST_F(X11DesktopTest, TheIconDocksAtTheTraysSizeAndShowsItsTip) {
  HWND owner = make("controller", WS_POPUP);
  HICON icon = displaytest::MakeIcon(RGB(10, 200, 30), 16);
  NOTIFYICONDATAA d = record(owner, icon, "Skylet Adapter\nConnected");
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  ASSERT_TRUE(eventually([&] {
    const auto placed = display_->trayPlacement(owner, 7);
    if (!placed.docked) return false;
    const XWindowAttributes a = attributes(placed.window);
    // The tray may map the icon first and give it its square afterwards.
    return a.map_state == IsViewable && a.width >= 16 && a.width == a.height;
  }));
  const ::Window docked = display_->trayPlacement(owner, 7).window;
  const XWindowAttributes a = attributes(docked);
  EXPECT_EQ(a.width, a.height);
  EXPECT_GE(a.height, 16);
  EXPECT_TRUE(eventually([&] { return pixelAt(docked, a.width * 3 / 4, a.height / 2) == RGB(10, 200, 30); }));

  int rootX = 0, rootY = 0;
  ::Window child = 0;
  XTranslateCoordinates(x_, docked, DefaultRootWindow(x_), 4, 4, &rootX, &rootY, &child);
  crossing(docked, EnterNotify, rootX, rootY);
  ASSERT_TRUE(eventually([&] { return display_->trayTip() != 0; }));
  EXPECT_EQ(attributes(display_->trayTip()).map_state, IsViewable);
  crossing(docked, LeaveNotify, rootX, rootY);
  EXPECT_EQ(display_->trayTip(), 0u);
  Shell_NotifyIconA(NIM_DELETE, &d);
  DestroyIcon(icon);
}

}  // namespace

namespace {

// What the open menu's timer saw of the X server's grabs.
struct MenuGrabProbe {
  static inline ::Display* x = nullptr;
  static inline int keyboard = -1;  // XGrabKeyboard's answer from another client while it was open
  static inline int pointer = -1;
  static inline int ticks = 0;
  static inline int shownTicks = 0;
};

void CALLBACK ProbeOpenMenu(HWND owner, UINT, UINT_PTR id, DWORD) {
  HWND menu = FindWindowA(MENU_POPUP_CLASS, nullptr);
  ++MenuGrabProbe::ticks;
  if (MenuGrabProbe::ticks > 200) EndMenu();
  if (menu == nullptr || !IsWindowVisible(menu)) return;
  // Give the display a few turns to map it.
  if (++MenuGrabProbe::shownTicks < 5) return;
  ::Display* x = MenuGrabProbe::x;
  const ::Window root = DefaultRootWindow(x);
  MenuGrabProbe::keyboard = XGrabKeyboard(x, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (MenuGrabProbe::keyboard == GrabSuccess) XUngrabKeyboard(x, CurrentTime);
  MenuGrabProbe::pointer = XGrabPointer(x, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                        CurrentTime);
  if (MenuGrabProbe::pointer == GrabSuccess) XUngrabPointer(x, CurrentTime);
  XSync(x, False);
  KillTimer(owner, id);
  EndMenu();
}

// An open menu holds the keyboard and the pointer, so its keys reach it wherever the pointer
// is; closed, it lets both go.
TEST_F(X11Test, AnOpenMenuTakesTheKeyboardAndThePointerUntilItCloses) {
  HWND owner = make("Menu owner");
  settle();
  HMENU menu = CreatePopupMenu();
  AppendMenuA(menu, MF_STRING, 7, "Seven");
  AppendMenuA(menu, MF_STRING, 8, "Eight");
  MenuGrabProbe::x = x_;
  MenuGrabProbe::ticks = 0;
  MenuGrabProbe::shownTicks = 0;
  SetTimer(owner, 1, 20, ProbeOpenMenu);
  SetForegroundWindow(owner);
  TrackPopupMenu(menu, TPM_RETURNCMD, 150, 150, 0, owner, nullptr);
  DestroyMenu(menu);
  EXPECT_EQ(MenuGrabProbe::keyboard, AlreadyGrabbed);
  EXPECT_EQ(MenuGrabProbe::pointer, AlreadyGrabbed);
  settle();
  const ::Window root = DefaultRootWindow(x_);
  EXPECT_EQ(XGrabKeyboard(x_, root, False, GrabModeAsync, GrabModeAsync, CurrentTime), GrabSuccess);
  XUngrabKeyboard(x_, CurrentTime);
  XSync(x_, False);
}

}  // namespace
