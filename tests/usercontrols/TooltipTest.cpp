// Tooltips on the virtual clock: a relayed pointer that rests on a tool shows its tip after
// the initial delay, below the pointer; the tip goes when the pointer leaves, on a click, at
// the automatic pop time, or when the control is deactivated; texts and delays are kept.
#include "../user/UiThread.h"
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

// Drives a tooltip control with messages on a simulated clock and checks when its window is
// visible, where it sits and what it draws. The fixture creates the parent, the tip and one
// registered tool on a separate UI thread, and messages to the tip go through that thread. A test
// moves the pointer, relays the move as the tool's owner would, advances the clock by hand and
// then reads the window. The waits sit just either side of a limit, so their sums matter more than
// the single values.
constexpr RECT kToolRect{20, 20, 120, 50};

class TooltipTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ui_ = std::make_unique<usertest::UiThread>();
    ui_->run([&] {
      parent_ = CreateParent(300, 200);
      tip_ = CreateWindowExA(0, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, parent_, nullptr, nullptr, nullptr);
      TOOLINFOA ti = info("Signal strength");
      SendMessageA(tip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
    });
  }
  // The windows go first, on the thread that created them, because DestroyWindow fails from any
  // other thread. The tip goes before its owner, since destroying the owner would destroy the tip
  // with it and leave a dead handle.
  void TearDown() override {
    ui_->run([&] {
      DestroyWindow(tip_);
      DestroyWindow(parent_);
    });
    ui_.reset();
    ControlTest::TearDown();
  }
  // The window handle and uId together identify a tool, so each call names the same registered
  // tool whatever text it carries. The struct only points at the text, which must stay alive while
  // the struct is in use.
  TOOLINFOA info(const char* text) {
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = parent_;
    ti.uId = 1;
    ti.rect = kToolRect;
    ti.lpszText = const_cast<char*>(text);
    return ti;
  }
  // The pointer moves to client point (x, y) of the parent, and the parent relays the move.
  void pointerAt(int x, int y, bool relay = true) {
    POINT screen{x, y};
    ClientToScreen(parent_, &screen);
    plat::InjectMouseMove(screen.x, screen.y);
    // Without the relay the pointer really moves but the control is not told, as happens when the
    // pointer leaves the owner's window.
    if (relay) {
      ui_->run([&] {
        MSG m{parent_, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, screen};
        SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
      });
    }
    sim::Clock::get().runUntilIdle();
  }
  // Relays a message without moving the injected pointer, so a click can be tested apart from any
  // movement.
  void relay(UINT msg, int x, int y) {
    ui_->run([&] {
      MSG m{parent_, msg, 0, MAKELPARAM(x, y), 0, {0, 0}};
      SendMessageA(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
    });
  }
  // The result is written to a local through the captured reference, so this depends on run
  // finishing the lambda before it returns.
  LRESULT send(UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    ui_->run([&] { r = SendMessageA(tip_, msg, wParam, lParam); });
    return r;
  }
  void advance(int ms) { sim::Clock::get().advance(ms); }
  bool shown() { return IsWindowVisible(tip_) != FALSE; }
  std::string text() {
    char buf[64] = "";
    ui_->run([&] { GetWindowTextA(tip_, buf, sizeof buf); });
    return buf;
  }
  COLORREF pixel(int x, int y) {
    COLORREF c = 0;
    ui_->run([&] { c = PixelAt(tip_, x, y); });
    return c;
  }

  std::unique_ptr<usertest::UiThread> ui_;
  HWND parent_ = nullptr;
  HWND tip_ = nullptr;
};

TEST_F(TooltipTest, ShowsBelowThePointerAfterTheInitialDelayAndGoesWhenThePointerLeaves) {
  EXPECT_EQ(send(TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_FALSE(shown());
  pointerAt(50, 30);
  // 499 ms is one short of the default 500 ms delay; the next 2 ms bring the total to 501.
  advance(499);
  EXPECT_FALSE(shown());
  advance(2);
  ASSERT_TRUE(shown());
  EXPECT_EQ(text(), "Signal strength");
  POINT cursor;
  GetCursorPos(&cursor);
  RECT r;
  GetWindowRect(tip_, &r);
  EXPECT_EQ(r.left, cursor.x);
  EXPECT_EQ(r.top, cursor.y + 20);
  EXPECT_GT(r.right - r.left, 40);
  EXPECT_TRUE(Near(pixel(3, 3), GetSysColor(COLOR_INFOBK), 8));
  // Moving within the tool keeps it; the owner relays nothing once the pointer is elsewhere.
  pointerAt(60, 35);
  advance(1000);
  EXPECT_TRUE(shown());
  // Nothing is relayed here, so the tip can go only if the control itself finds the pointer
  // outside the tool.
  pointerAt(250, 150, false);
  advance(150);
  EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, ThePointerMustRestForTheWholeDelay) {
  pointerAt(50, 30);
  advance(300);
  pointerAt(55, 30);
  advance(300);
  EXPECT_FALSE(shown());  // 600 ms on the tool, but only 300 at rest
  // Counted from the second move this makes 300 + 201 = 501 ms at rest, just past the delay.
  advance(201);
  EXPECT_TRUE(shown());
}

TEST_F(TooltipTest, PopsAtTheAutomaticTimeAndAfterAClickUntilThePointerComesBack) {
  pointerAt(50, 30);
  advance(501);
  ASSERT_TRUE(shown());
  advance(5000);
  EXPECT_FALSE(shown());
  // A move inside the tool does not bring a popped tip back. The pointer must first leave, as the
  // relayed move to (200, 150) does, and then return.
  pointerAt(52, 30);
  advance(2000);
  EXPECT_FALSE(shown());
  pointerAt(200, 150);
  pointerAt(50, 30);
  advance(501);
  ASSERT_TRUE(shown());
  relay(WM_LBUTTONDOWN, 50, 30);
  EXPECT_FALSE(shown());
  pointerAt(51, 31);
  advance(1000);
  EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, DeactivatedTipsNeitherShowNorStay) {
  pointerAt(50, 30);
  advance(501);
  ASSERT_TRUE(shown());
  send(TTM_ACTIVATE, FALSE, 0);
  EXPECT_FALSE(shown());
  // Leaving and coming back would normally rearm the tip, so its absence afterwards is due to the
  // deactivation alone.
  pointerAt(200, 150);
  pointerAt(50, 30);
  advance(1000);
  EXPECT_FALSE(shown());
  send(TTM_ACTIVATE, TRUE, 0);
  pointerAt(200, 150);
  pointerAt(50, 30);
  advance(501);
  EXPECT_TRUE(shown());
  send(TTM_POP, 0, 0);
  EXPECT_FALSE(shown());
}

TEST_F(TooltipTest, UpdatedTextShowsAtOnceAndAnEmptyTextHidesTheTip) {
  pointerAt(50, 30);
  advance(501);
  ASSERT_TRUE(shown());
  TOOLINFOA ti = info("Less");
  send(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_TRUE(shown());
  EXPECT_EQ(text(), "Less");
  char buf[8] = "";
  TOOLINFOA get = info(nullptr);
  // For TTM_GETTEXTA the text pointer is an output buffer, and wParam gives its size.
  get.lpszText = buf;
  send(TTM_GETTEXTA, sizeof buf, reinterpret_cast<LPARAM>(&get));
  EXPECT_STREQ(buf, "Less");
  TOOLINFOA empty = info("");
  send(TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&empty));
  EXPECT_FALSE(shown());
  // A tool that was never added is no tool; deleting the real one leaves none.
  TOOLINFOA other = info("x");
  other.uId = 2;
  EXPECT_EQ(send(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&other)), FALSE);
  send(TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&ti));
  EXPECT_EQ(send(TTM_GETTOOLCOUNT, 0, 0), 0);
}

// A balloon is shaped by its window region: rounded corners left out, the stem's tip at the
// pointer's column, reaching up from below it, or down from above it near the screen's bottom.
TEST_F(TooltipTest, ABalloonIsShapedWithItsStemTowardThePointer) {
  ui_->run([&] { SetWindowLongA(tip_, GWL_STYLE, GetWindowLongA(tip_, GWL_STYLE) | TTS_BALLOON); });
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  for (const bool nearBottom : {false, true}) {
    SCOPED_TRACE(nearBottom ? "near the bottom" : "below the pointer");
    // The pointer is at least 30 px below the parent's top, so at most 45 - 30 = 15 px of screen
    // remain beneath it and the balloon has to open upward.
    if (nearBottom) ui_->run([&] { SetWindowPos(parent_, nullptr, 100, screenH - 45, 0, 0, SWP_NOSIZE | SWP_NOZORDER); });
    // Takes the pointer off the tool long enough for the previous pass's balloon to go, so the
    // next one is placed afresh.
    pointerAt(200, 150, false);
    advance(150);
    pointerAt(50, 30);
    advance(501);
    ASSERT_TRUE(shown());
    POINT cursor;
    GetCursorPos(&cursor);
    RECT r;
    GetWindowRect(tip_, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int stemX = cursor.x - r.left;
    const int tipY = nearBottom ? h - 1 : 0;
    if (nearBottom) {
      EXPECT_EQ(r.bottom, cursor.y);
    } else {
      EXPECT_EQ(r.top, cursor.y + 8);  // the body where a plain tip goes, the stem above it
    }
    // GetWindowRgn copies into a region that must already exist, hence the empty one; it returns
    // RGN_ERROR for a window without a region.
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(tip_, shape), RGN_ERROR);
    EXPECT_TRUE(PtInRegion(shape, stemX, tipY)) << "the stem's tip";
    EXPECT_FALSE(PtInRegion(shape, w - 1, tipY)) << "beside the stem";
    // The stem takes 12 rows, the 20 px offset of a plain tip less the 8 px used here. Below the
    // pointer the body therefore starts at row 12; above it, the body's last row is h - 13.
    for (POINT corner : {POINT{0, nearBottom ? 0 : 12}, POINT{w - 1, nearBottom ? h - 13 : h - 1}}) {
      EXPECT_FALSE(PtInRegion(shape, corner.x, corner.y)) << corner.x << "," << corner.y;
    }
    DeleteObject(shape);
    plat::RgbaImage image;
    ui_->run([&] {
      UpdateWindow(tip_);
      image = plat::CaptureWindow(tip_);
    });
    EXPECT_EQ(image.alpha(w - 1, tipY), 0) << "outside the shape nothing is drawn";
    EXPECT_TRUE(Near(image.pixel(stemX, tipY), GetSysColor(COLOR_INFOTEXT), 8)) << "the stem is framed";
    EXPECT_TRUE(Near(image.pixel(w / 2, nearBottom ? 0 : h - 1), GetSysColor(COLOR_INFOTEXT), 8)) << "the body is framed";
    EXPECT_TRUE(Near(image.pixel(4, h / 2), GetSysColor(COLOR_INFOBK), 8));
    EXPECT_EQ(text(), "Signal strength");
  }
}

// The cases build on each other, each row expecting what the earlier ones left. An automatic time
// t sets initial t, autopop 10t and reshow t/5, so 1000 gives 1000, 10000 and 200; -1 restores
// 500, 5000 and 100.
TEST_F(TooltipTest, DelayTimesKeepThePlatformsProportions) {
  struct Case {
    WPARAM which;
    int value;
    LRESULT initial, autopop, reshow;
  } cases[] = {
      {TTDT_AUTOMATIC, 1000, 1000, 10000, 200},
      {TTDT_INITIAL, 50, 50, 10000, 200},
      {TTDT_AUTOPOP, 700, 50, 700, 200},
      {TTDT_RESHOW, 30, 50, 700, 30},
      {TTDT_AUTOMATIC, -1, 500, 5000, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.which << " " << c.value);
    // The value travels in the low word, so -1 arrives as 0xFFFF and has to be read as a signed
    // 16-bit number.
    send(TTM_SETDELAYTIME, c.which, MAKELPARAM(static_cast<WORD>(c.value), 0));
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_INITIAL, 0), c.initial);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), c.autopop);
    EXPECT_EQ(send(TTM_GETDELAYTIME, TTDT_RESHOW, 0), c.reshow);
  }
  send(TTM_SETDELAYTIME, TTDT_INITIAL, 100);
  pointerAt(50, 30);
  advance(101);
  EXPECT_TRUE(shown());
  // The call returns the previous width, and -1 means that no limit was set.
  EXPECT_EQ(send(TTM_SETMAXTIPWIDTH, 0, 400), -1);
  EXPECT_EQ(send(TTM_GETMAXTIPWIDTH, 0, 0), 400);
}

}  // namespace
}  // namespace ctltest
