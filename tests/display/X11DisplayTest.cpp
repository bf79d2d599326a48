// The x11 display against a real X server (Xvfb, started here; skipped when it is missing).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/display/X11Display.h"
#include "platform/display/X11Pixels.h"
#include "tests/display/DisplayTestSupport.h"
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
  void button(::Window target, int type, unsigned which, int x, int y) {
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.root = DefaultRootWindow(x_);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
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
  HDC dc = GetDC(w);
  RECT area{0, 0, 60, 60};
  HBRUSH blue = CreateSolidBrush(RGB(20, 40, 220));
  FillRect(dc, &area, blue);
  DeleteObject(blue);
  ReleaseDC(w, dc);
  settle();
  EXPECT_EQ(shownAt(), RGB(20, 40, 220));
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

}  // namespace
