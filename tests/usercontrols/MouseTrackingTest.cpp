// TrackMouseEvent on the virtual clock: WM_MOUSEHOVER after the pointer rests within the
// hover rectangle for the hover time (once per request), WM_MOUSELEAVE when it goes, the
// query and cancel forms; and the sound requests the machine keeps in its log.
#include "../user/UiThread.h"
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

struct Seen {
  UINT msg;
  int x, y;
};
std::mutex g_seenMutex;
std::vector<Seen> g_seen;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEHOVER || msg == WM_MOUSELEAVE) {
    std::lock_guard lock(g_seenMutex);
    g_seen.push_back({msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class MouseTrackingTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    take();
    ui_ = std::make_unique<usertest::UiThread>();
    ui_->run([&] {
      static bool registered = false;
      if (!registered) {
        registered = true;
        WNDCLASSA wc{};
        wc.lpfnWndProc = TargetProc;
        wc.lpszClassName = "TrackTarget";
        RegisterClassA(&wc);
      }
      target_ = CreateWindowExA(0, "TrackTarget", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    });
    move(500, 500);  // well away
  }
  void TearDown() override {
    ui_->run([&] { DestroyWindow(target_); });
    ui_.reset();
    ControlTest::TearDown();
  }
  // Moves the pointer to client point (x, y) of the target.
  void moveTo(int x, int y) { move(100 + x, 100 + y); }
  void move(int sx, int sy) {
    plat::InjectMouseMove(sx, sy);
    sim::Clock::get().runUntilIdle();
  }
  BOOL track(DWORD flags, DWORD hoverMs = HOVER_DEFAULT, TRACKMOUSEEVENT* out = nullptr) {
    BOOL ok = FALSE;
    ui_->run([&] {
      TRACKMOUSEEVENT tme{sizeof tme, flags, target_, hoverMs};
      ok = TrackMouseEvent(&tme);
      if (out) *out = tme;
    });
    return ok;
  }
  void advance(int ms) { sim::Clock::get().advance(ms); }
  static std::vector<Seen> take() {
    std::lock_guard lock(g_seenMutex);
    return std::exchange(g_seen, {});
  }
  static std::vector<UINT> takeMsgs() {
    std::vector<UINT> out;
    for (const Seen& s : take()) out.push_back(s.msg);
    return out;
  }

  std::unique_ptr<usertest::UiThread> ui_;
  HWND target_ = nullptr;
};

TEST_F(MouseTrackingTest, HoverComesOnceAfterTheDefaultTimeThenLeaveWhenThePointerGoes) {
  moveTo(30, 40);
  ASSERT_TRUE(track(TME_HOVER | TME_LEAVE));
  TRACKMOUSEEVENT q{};
  ASSERT_TRUE(track(TME_QUERY, 0, &q));
  EXPECT_EQ(q.dwFlags, static_cast<DWORD>(TME_HOVER | TME_LEAVE));
  EXPECT_EQ(q.hwndTrack, target_);
  EXPECT_EQ(q.dwHoverTime, 400u);  // the real time, not HOVER_DEFAULT
  advance(399);
  EXPECT_TRUE(take().empty());
  advance(1);
  auto seen = take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_MOUSEHOVER));
  EXPECT_EQ(seen[0].x, 30);
  EXPECT_EQ(seen[0].y, 40);
  // Hover tracking ended with its message; leave tracking goes on.
  advance(2000);
  EXPECT_TRUE(take().empty());
  ASSERT_TRUE(track(TME_QUERY, 0, &q));
  EXPECT_EQ(q.dwFlags, static_cast<DWORD>(TME_LEAVE));
  move(50, 50);
  EXPECT_EQ(takeMsgs(), std::vector<UINT>{WM_MOUSELEAVE});
  ASSERT_TRUE(track(TME_QUERY, 0, &q));
  EXPECT_EQ(q.dwFlags, 0u);
}

TEST_F(MouseTrackingTest, SmallMovesKeepTheWaitAndLargerOnesStartItAgain) {
  moveTo(30, 40);
  ASSERT_TRUE(track(TME_HOVER, 100));
  advance(60);
  moveTo(32, 38);  // within the 4 x 4 hover rectangle
  advance(40);
  EXPECT_EQ(takeMsgs(), std::vector<UINT>{WM_MOUSEHOVER});
  ASSERT_TRUE(track(TME_HOVER, 100));
  advance(60);
  moveTo(40, 38);  // out of it: the wait starts over from here
  advance(60);
  EXPECT_TRUE(take().empty());
  advance(40);
  auto seen = take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].x, 40);
}

TEST_F(MouseTrackingTest, RequestsWhileThePointerIsElsewhereAndCancelledOnes) {
  // Elsewhere: hover is ignored, leave is due at once.
  ASSERT_TRUE(track(TME_HOVER | TME_LEAVE));
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(takeMsgs(), std::vector<UINT>{WM_MOUSELEAVE});
  moveTo(30, 40);
  advance(1000);
  EXPECT_TRUE(take().empty());
  // Cancelled hover never comes; leaving the window also ends a pending hover.
  ASSERT_TRUE(track(TME_HOVER));
  ASSERT_TRUE(track(TME_CANCEL | TME_HOVER));
  advance(1000);
  EXPECT_TRUE(take().empty());
  ASSERT_TRUE(track(TME_HOVER));
  move(50, 50);
  moveTo(30, 40);
  advance(1000);
  EXPECT_TRUE(take().empty());
  // A malformed request is refused as the platform refuses it.
  BOOL ok = TRUE;
  DWORD error = 0;
  ui_->run([&] {
    TRACKMOUSEEVENT tme{sizeof tme - 1, TME_LEAVE, target_, 0};
    SetLastError(0);
    ok = TrackMouseEvent(&tme);
    error = GetLastError();
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(SoundLogTest, EverySoundRequestIsKeptAsGiven) {
  plat::ClearSoundLog();
  HMODULE module = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x400000));
  struct Case {
    LPCSTR sound;
    HMODULE module;
    DWORD flags;
    const char* logged;
  } cases[] = {
      {MAKEINTRESOURCE(307), module, SND_RESOURCE | SND_NODEFAULT | SND_NOWAIT, "#307"},
      {"C:\\sounds\\click.wav", nullptr, SND_FILENAME | SND_ASYNC, "C:\\sounds\\click.wav"},
      {"HOVER", module, SND_RESOURCE, "HOVER"},
      {nullptr, nullptr, 0, ""},  // stop playing
  };
  for (const Case& c : cases) EXPECT_TRUE(PlaySoundA(c.sound, c.module, c.flags));
  auto log = plat::SoundLog();
  ASSERT_EQ(log.size(), std::size(cases));
  for (size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].sound, cases[i].logged);
    EXPECT_EQ(log[i].module, cases[i].module);
    EXPECT_EQ(log[i].flags, cases[i].flags);
  }
  plat::ClearSoundLog();
  EXPECT_TRUE(plat::SoundLog().empty());
  plat::ClearBeepLog();
  MessageBeep(MB_ICONWARNING);
  MessageBeep(0xFFFFFFFF);
  EXPECT_EQ(plat::BeepLog(), (std::vector<UINT>{MB_ICONWARNING, 0xFFFFFFFF}));
}

}  // namespace
}  // namespace ctltest
