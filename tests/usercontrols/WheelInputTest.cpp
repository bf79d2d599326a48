// The wheel as input: WM_MOUSEWHEEL goes to the focus window of the foreground thread with
// the delta and key flags in wParam and the pointer's screen position in lParam; a window
// that does not take it hands it to its parent; a trackbar moves a line per notch.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

class WheelInputTest : public ParentedControlTest {
 protected:
  void SetUp() override {
    ParentedControlTest::SetUp();
    SetForegroundWindow(parent_);
  }
};

TEST_F(WheelInputTest, GoesToTheFocusWindowAndUpToAParentThatTakesIt) {
  std::vector<std::pair<WPARAM, LPARAM>> seen;
  Log().hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* r) {
    if (msg != WM_MOUSEWHEEL) return false;
    seen.emplace_back(wParam, lParam);
    *r = 0;
    return true;
  };
  // A static passes the wheel on to the parent, wherever the pointer is.
  HWND label = CreateChild(parent_, "STATIC", "label", 0, 5, RECT{0, 0, 50, 20});
  SetFocus(label);
  plat::InjectKey(VK_CONTROL, true);
  plat::InjectMouseWheel(-60, 700, 650);
  plat::InjectKey(VK_CONTROL, false);
  plat::PumpPending();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(seen[0].first)), -60);
  EXPECT_EQ(LOWORD(seen[0].first) & MK_CONTROL, MK_CONTROL);
  EXPECT_EQ(seen[0].second, MAKELPARAM(700, 650));
}

TEST_F(WheelInputTest, TrackbarMovesALinePerWholeNotch) {
  HWND tb = CreateChild(parent_, TRACKBAR_CLASS, "", 0, 9, RECT{0, 0, 200, 30});
  SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 20));
  SendMessageA(tb, TBM_SETPOS, TRUE, 10);
  SetFocus(tb);
  Log().take();
  const struct {
    int delta;
    LRESULT pos;
  } turns[] = {{-WHEEL_DELTA, 11}, {-60, 11}, {-60, 12}, {WHEEL_DELTA * 2, 10}};
  for (const auto& t : turns) {
    plat::InjectMouseWheel(t.delta, 10, 10);
    plat::PumpPending();
    EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), t.pos) << t.delta;
  }
  std::vector<UINT> codes;
  for (const auto& e : Log().take()) {
    if (e.msg == WM_HSCROLL) codes.push_back(e.code);
  }
  EXPECT_EQ(codes, (std::vector<UINT>{TB_LINEDOWN, TB_ENDTRACK, TB_LINEDOWN, TB_ENDTRACK, TB_LINEUP, TB_ENDTRACK}));
}

}  // namespace
}  // namespace ctltest
