// The wheel under the x11 display: the X server's wheel buttons (4 and 5, and 6 and 7 for the
// tilt) become WM_MOUSEWHEEL / WM_MOUSEHWHEEL for the focus window, one notch per press, and
// never clicks.
#include <vector>

#include "platform/display/X11Display.h"
#include "tests/display/DisplayTestSupport.h"
#include "tests/support/XvfbServer.h"

#include <X11/Xlib.h>

namespace {

using plat::display::X11Display;

// A recorded message with its raw parameters, decoded later by the test.
struct Seen {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
// Global because the window procedure is a plain callback with no link to the fixture. Clear it
// before each step that counts messages.
std::vector<Seen> g_seen;

// Records button messages beside the wheel ones so that a stray click shows up in the count, even
// one on the caption. Everything else needs DefWindowProcA.
LRESULT CALLBACK WheelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
      g_seen.push_back({msg, wParam, lParam});
      return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

// One X server serves the whole suite, while each test opens its own display, second X connection
// and window.
class X11WheelTest : public ::testing::Test {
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
    // A separate client connection, so that button events reach the display through the server.
    x_ = XOpenDisplay(name_.c_str());
    ASSERT_NE(x_, nullptr);
    // A window class stays registered for the process, so a static initializer does it once,
    // however many tests run.
    static const bool registered = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = WheelProc;
      wc.lpszClassName = "X11WheelTarget";
      RegisterClassA(&wc);
      return true;
    }();
    (void)registered;
    wnd_ = CreateWindowExA(0, "X11WheelTarget", "Wheel", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 240, 160,
                           nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(wnd_);
    SetFocus(wnd_);
    settle();
    // Drops whatever creating and focusing the window recorded.
    g_seen.clear();
  }
  // Runs after a skipped or failed SetUp too, hence the null checks. The window goes while its
  // display is still set, and SetDisplay lets go of the raw pointer before reset() destroys the
  // object.
  void TearDown() override {
    if (wnd_) DestroyWindow(wnd_);
    plat::SetDisplay(nullptr);
    display_.reset();
    if (x_) XCloseDisplay(x_);
    plat::ReleaseThreadQueue();
  }
  // Alternates pumping and syncing because each can give the other work; the last pump handles
  // what the final sync brought in.
  void settle() {
    for (int round = 0; round < 3; ++round) {
      plat::PumpPending();
      display_->sync();
    }
    plat::PumpPending();
  }
  // A press or release of an X button at (x, y) of the X window, sent as the user would.
  void button(int type, unsigned which, int x, int y) {
    const ::Window target = display_->windowFor(wnd_);
    // A failure here leaves only this helper; the caller goes on and fails on its message count.
    ASSERT_NE(target, 0u);
    XEvent ev{};
    ev.xbutton.type = type;
    ev.xbutton.display = x_;
    ev.xbutton.window = target;
    ev.xbutton.root = DefaultRootWindow(x_);
    ev.xbutton.x = x;
    ev.xbutton.y = y;
    ev.xbutton.button = which;
    ev.xbutton.same_screen = True;
    XSendEvent(x_, target, False, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &ev);
    // Waits until the server has processed the event; otherwise settle() could finish before it
    // arrives.
    XSync(x_, False);
    settle();
  }

  static inline testsupport::XvfbServer server_;
  static inline std::string name_;
  std::unique_ptr<X11Display> display_;
  ::Display* x_ = nullptr;
  HWND wnd_ = nullptr;
};

TEST_F(X11WheelTest, WheelButtonsBecomeWheelMessagesAndNoClicks) {
  const struct {
    unsigned button;
    UINT msg;
    int delta;
  } cases[] = {{4, WM_MOUSEWHEEL, WHEEL_DELTA},
               {5, WM_MOUSEWHEEL, -WHEEL_DELTA},
               {6, WM_MOUSEHWHEEL, -WHEEL_DELTA},
               {7, WM_MOUSEHWHEEL, WHEEL_DELTA}};
  RECT wr;
  GetWindowRect(wnd_, &wr);
  for (const auto& c : cases) {
    g_seen.clear();
    button(ButtonPress, c.button, 30, 40);
    button(ButtonRelease, c.button, 30, 40);
    ASSERT_EQ(g_seen.size(), 1u) << "button " << c.button << ": one message per notch, no click";
    EXPECT_EQ(g_seen[0].msg, c.msg) << c.button;
    // The delta is the signed high word: -120 is stored as 0xFF88 and would read as 65416 without
    // the cast.
    EXPECT_EQ(static_cast<SHORT>(HIWORD(g_seen[0].wParam)), c.delta) << c.button;
    // X coordinates count from the window's outer corner, so with that corner at (100, 100) the
    // point (30, 40) becomes (130, 140).
    EXPECT_EQ(g_seen[0].lParam, MAKELPARAM(wr.left + 30, wr.top + 40)) << "screen coordinates";
  }
  // The ordinary buttons still click.
  g_seen.clear();
  // Converts a client point to X window coordinates, since (10, 10) from the outer corner could
  // hit the caption instead of the client area.
  POINT client{10, 10};
  ClientToScreen(wnd_, &client);
  button(ButtonPress, Button1, client.x - wr.left, client.y - wr.top);
  button(ButtonRelease, Button1, client.x - wr.left, client.y - wr.top);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
}

}  // namespace
