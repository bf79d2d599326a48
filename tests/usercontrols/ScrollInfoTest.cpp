// Scroll information of windows with standard bars and of scroll bar controls: the clamping
// SetScrollInfo does, the bar that goes away (or stays disabled) when nothing is left to
// scroll, the older position and range calls, and the thumb as painted.
#include "ControlTestSupport.h"
#include "tests/support/CaseName.h"

namespace ctltest {
namespace {

struct Clamp {
  int min, max;
  UINT page;
  int pos;
  UINT wantPage;
  int wantPos;
};

void PrintTo(const Clamp& c, std::ostream* os) {
  *os << "range " << c.min << " to " << c.max << " page " << c.page << " pos " << c.pos;
}

class ScrollClampTest : public ControlTest, public ::testing::WithParamInterface<Clamp> {};

TEST_P(ScrollClampTest, PageAndPositionAreClampedToTheRange) {
  const Clamp c = GetParam();
  HWND w = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VSCROLL, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos, 0};
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, FALSE), c.wantPos) << "returns the position";
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
  EXPECT_EQ(got.nMin, c.min);
  EXPECT_EQ(got.nMax, c.max);
  EXPECT_EQ(got.nPage, c.wantPage);
  EXPECT_EQ(got.nPos, c.wantPos);
  EXPECT_EQ(got.nTrackPos, c.wantPos);
  DestroyWindow(w);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollClampTest,
                         ::testing::Values(Clamp{0, 100, 10, 50, 10, 50},     // inside
                                           Clamp{0, 100, 10, 95, 10, 91},     // past nMax - (nPage - 1)
                                           Clamp{0, 100, 200, 5, 101, 0},     // page larger than the range
                                           Clamp{0, 100, 0, 150, 0, 100},     // no page: up to nMax
                                           Clamp{0, 100, 1, 100, 1, 100},     // a page of one
                                           Clamp{10, 20, 0, -5, 0, 10},       // below nMin
                                           Clamp{-50, 50, 11, 60, 11, 40},    // negative range
                                           Clamp{0, 0, 0, 3, 0, 0}),
    testsupport::PrintedCaseName());         // empty range

std::vector<UINT> g_sizes;
LRESULT CALLBACK SizeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SIZE) g_sizes.push_back(LOWORD(lParam));
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class ScrollInfoTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    static bool registered = false;
    if (!registered) {
      registered = true;
      WNDCLASSA wc{};
      wc.lpfnWndProc = SizeProc;
      wc.lpszClassName = "ScrollInfoTarget";
      wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<ULONG_PTR>(COLOR_WINDOW + 1));
      RegisterClassA(&wc);
    }
    wnd_ = CreateWindowExA(0, "ScrollInfoTarget", "", WS_POPUP | WS_VSCROLL | WS_VISIBLE, 0, 0, 200, 240, nullptr,
                           nullptr, nullptr, nullptr);
    g_sizes.clear();
  }
  void TearDown() override {
    DestroyWindow(wnd_);
    ControlTest::TearDown();
  }
  int clientWidth() {
    RECT r;
    GetClientRect(wnd_, &r);
    return r.right;
  }
  void set(UINT mask, int min, int max, UINT page, int pos = 0) {
    SCROLLINFO si{sizeof si, mask, min, max, page, pos, 0};
    SetScrollInfo(wnd_, SB_VERT, &si, TRUE);
  }
  HWND wnd_ = nullptr;
};

TEST_F(ScrollInfoTest, BarWithNothingToScrollGoesAwayAndComesBackWithTheClientArea) {
  EXPECT_EQ(clientWidth(), 183);
  set(SIF_RANGE | SIF_PAGE, 0, 9, 10);  // the page holds the whole range
  EXPECT_FALSE(GetWindowLongA(wnd_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(clientWidth(), 200);
  set(SIF_POS, 0, 0, 0, 5);  // a position alone shows nothing
  EXPECT_FALSE(GetWindowLongA(wnd_, GWL_STYLE) & WS_VSCROLL);
  set(SIF_RANGE, 0, 10, 0);  // one more line than the page: needed again
  EXPECT_TRUE(GetWindowLongA(wnd_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(clientWidth(), 183);
  EXPECT_EQ(g_sizes, (std::vector<UINT>{200, 183}));
  // The values stay readable while the bar is hidden.
  set(SIF_RANGE | SIF_PAGE, 0, 5, 10);
  SCROLLINFO got{sizeof got, SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  EXPECT_TRUE(GetScrollInfo(wnd_, SB_VERT, &got));
  EXPECT_EQ(got.nMax, 5);
  EXPECT_EQ(got.nPage, 6u);
}

TEST_F(ScrollInfoTest, DisableNoScrollKeepsTheBarDisabledUntilItIsNeeded) {
  set(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10);
  EXPECT_TRUE(GetWindowLongA(wnd_, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(clientWidth(), 183);
  EXPECT_TRUE(plat::FrameLookOf(wnd_).bars[SB_VERT].disabled);
  set(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 99, 10);
  EXPECT_FALSE(plat::FrameLookOf(wnd_).bars[SB_VERT].disabled);
  EXPECT_TRUE(g_sizes.empty());
}

TEST_F(ScrollInfoTest, OlderPositionAndRangeCalls) {
  // A standard bar starts at 0..100.
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(wnd_, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 100);
  EXPECT_EQ(SetScrollPos(wnd_, SB_VERT, 30, TRUE), 0) << "returns the previous position";
  EXPECT_EQ(SetScrollPos(wnd_, SB_VERT, 500, TRUE), 30);
  EXPECT_EQ(GetScrollPos(wnd_, SB_VERT), 100);
  EXPECT_TRUE(SetScrollRange(wnd_, SB_VERT, 0, 40, TRUE));
  EXPECT_EQ(GetScrollPos(wnd_, SB_VERT), 40) << "the position follows a smaller range";
  EXPECT_TRUE(SetScrollRange(wnd_, SB_VERT, 7, 7, TRUE));
  EXPECT_FALSE(GetWindowLongA(wnd_, GWL_STYLE) & WS_VSCROLL) << "equal ends remove the bar";
  EXPECT_TRUE(ShowScrollBar(wnd_, SB_VERT, TRUE));
  EXPECT_TRUE(GetWindowLongA(wnd_, GWL_STYLE) & WS_VSCROLL);
  // A window that never had a horizontal bar has no values to give.
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  SetLastError(0);
  EXPECT_FALSE(GetScrollInfo(wnd_, SB_HORZ, &si));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SCROLLBARS));
  si.cbSize = 3;
  EXPECT_FALSE(GetScrollInfo(wnd_, SB_VERT, &si));
  EXPECT_EQ(SetScrollInfo(wnd_, SB_VERT, nullptr, TRUE), 0);
}

TEST_F(ScrollInfoTest, ThumbIsPaintedWherePositionAndPageSayAndTheTrackAroundIt) {
  // 240 px bar: arrows 17, a 206 px track, a thumb of 206 * 10 / 100 = 20 px with 186 px of
  // travel over the 90 positions: at 45 it spans y 110..130.
  set(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 45);
  const plat::RgbaImage image = plat::CaptureWindow(wnd_);
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const COLORREF shadow = GetSysColor(COLOR_3DDKSHADOW);
  EXPECT_TRUE(Near(image.pixel(191, 120), face, 2));
  EXPECT_FALSE(Near(image.pixel(191, 100), face, 6)) << "track above the thumb";
  EXPECT_FALSE(Near(image.pixel(191, 140), face, 6)) << "track below the thumb";
  EXPECT_TRUE(Near(image.pixel(199, 129), shadow, 2)) << "the thumb's raised edge ends at y 130";
  EXPECT_FALSE(Near(image.pixel(199, 131), shadow, 2));
  set(SIF_POS, 0, 0, 0, 0);
  const plat::RgbaImage top = plat::CaptureWindow(wnd_);
  EXPECT_TRUE(Near(top.pixel(191, 25), face, 2)) << "at the top the thumb follows the up arrow";
  EXPECT_FALSE(Near(top.pixel(191, 120), face, 6));
}

TEST_F(ScrollInfoTest, ScrollBarControlTakesTheSameCallsThroughItsMessages) {
  HWND parent = CreateParent();
  HWND bar = CreateChild(parent, "SCROLLBAR", "", SBS_HORZ, 7, RECT{0, 0, 200, 17});
  int lo = -1, hi = -1;
  SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0) << "a control's range starts empty";
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 50, 5, 60, 0};
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 46);
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  EXPECT_TRUE(SendMessageA(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(got.nMax, 50);
  EXPECT_EQ(got.nPage, 5u);
  EXPECT_EQ(got.nPos, 46);
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 10, TRUE), 46);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10);
  EXPECT_EQ(SendMessageA(bar, SBM_SETRANGEREDRAW, 0, 8), 10) << "returns the old position";
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 4) << "clamped to 8 - (5 - 1)";
  EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &lo, &hi));
  EXPECT_EQ(hi, 8);
  // A control is never hidden for want of a range, it only loses its thumb.
  si = SCROLLINFO{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
  SetScrollInfo(bar, SB_CTL, &si, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar));
  DestroyWindow(parent);
}

}  // namespace
}  // namespace ctltest
