// Trackbar scroll codes from keys and clicks, progress stepping, and the spin control with
// its buddy.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

// Sends window messages straight to a trackbar, a progress bar and an up-down control, each
// created under the shared parent, and checks the resulting state. The trackbar and spin tests
// also check the notifications that reach the log. There, taking the log before an action discards
// earlier entries, so the next take holds just what that action caused. Steps within a test build
// on the position left by the step before, so reordering them changes the expected values.
class RangeControlTest : public ParentedControlTest {
 protected:
};

struct ScrollCase {
  // Rows run in order on one trackbar, so posAfter depends on the row before as well as on the
  // key.
  WPARAM key;
  int code;
  int posAfter;
};

TEST_F(RangeControlTest, TrackbarKeysSendTheirCodesThenEndTrack) {
  HWND tb = CreateChild(parent_, TRACKBAR_CLASS, "", TBS_AUTOTICKS, 80, {0, 0, 216, 30});
  SendMessageA(tb, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
  SendMessageA(tb, TBM_SETPAGESIZE, 0, 25);
  SendMessageA(tb, TBM_SETPOS, TRUE, 50);
  // From 50 with a page of 25: 51, 50, 75, 100, then a second page down stays clamped at 100 yet
  // must still send its code and the end-track.
  const ScrollCase cases[] = {
      {VK_RIGHT, TB_LINEDOWN, 51}, {VK_LEFT, TB_LINEUP, 50},  {VK_NEXT, TB_PAGEDOWN, 75},
      {VK_NEXT, TB_PAGEDOWN, 100}, {VK_NEXT, TB_PAGEDOWN, 100}, {VK_PRIOR, TB_PAGEUP, 75},
      {VK_HOME, TB_TOP, 0},        {VK_END, TB_BOTTOM, 100},
  };
  for (const ScrollCase& c : cases) {
    Log().take();
    SendMessageA(tb, WM_KEYDOWN, c.key, 0);
    auto e = Log().take();
    ASSERT_EQ(e.size(), 2u) << c.key;
    EXPECT_EQ(e[0].msg, static_cast<UINT>(WM_HSCROLL));
    EXPECT_EQ(e[0].code, static_cast<UINT>(c.code)) << c.key;
    EXPECT_EQ(e[1].code, static_cast<UINT>(TB_ENDTRACK));
    EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), c.posAfter) << c.key;
  }
  // A click in the channel pages towards it; dragging the thumb tracks then positions.
  SendMessageA(tb, TBM_SETPOS, TRUE, 50);
  Log().take();
  // At position 50 the thumb lies well to the right of x 20, so the click pages down in value: 50
  // - 25 = 25.
  SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15));
  EXPECT_EQ(Log().take().at(0).code, static_cast<UINT>(TB_PAGEUP));
  EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), 25);
  RECT thumb{};
  SendMessageA(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  // Grabbing the thumb at its centre keeps the grab offset from skewing the drag. The channel is
  // taken as 200 px starting at x 8, so position 60 is x 8 + 120 = 128.
  const int cx = (thumb.left + thumb.right) / 2;
  SendMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cx, 15));
  SendMessageA(tb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(8 + 200 * 60 / 100, 15));
  SendMessageA(tb, WM_LBUTTONUP, 0, MAKELPARAM(8 + 200 * 60 / 100, 15));
  auto drag = Log().take();
  ASSERT_EQ(drag.size(), 3u);
  EXPECT_EQ(drag[0].code, static_cast<UINT>(TB_THUMBTRACK));
  EXPECT_EQ(drag[0].item, 60);
  EXPECT_EQ(drag[1].code, static_cast<UINT>(TB_THUMBPOSITION));
  EXPECT_EQ(drag[2].code, static_cast<UINT>(TB_ENDTRACK));
  EXPECT_EQ(SendMessageA(tb, TBM_GETPOS, 0, 0), 60);
}

TEST_F(RangeControlTest, ProgressClampsStepsAndWrapsAndPaintsItsPart) {
  HWND pb = CreateChild(parent_, PROGRESS_CLASS, "", PBS_SMOOTH, 81, {0, 0, 200, 20});
  SendMessageA(pb, PBM_SETRANGE32, 0, 50);
  EXPECT_EQ(SendMessageA(pb, PBM_SETPOS, 80, 0), 0);  // returns the previous position
  EXPECT_EQ(SendMessageA(pb, PBM_GETPOS, 0, 0), 50);
  SendMessageA(pb, PBM_SETPOS, 20, 0);
  SendMessageA(pb, PBM_SETSTEP, 20, 0);
  SendMessageA(pb, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessageA(pb, PBM_GETPOS, 0, 0), 40);
  // 40 + 20 passes the top of 50 by 10, and that excess is carried on from 0.
  SendMessageA(pb, PBM_STEPIT, 0, 0);
  EXPECT_EQ(SendMessageA(pb, PBM_GETPOS, 0, 0), 10);  // wrapped
  // Half the range fills about 100 of the 200 px, so the samples sit 10 px either side of the
  // edge.
  SendMessageA(pb, PBM_SETPOS, 25, 0);
  EXPECT_TRUE(Near(PixelAt(pb, 90, 10), GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_TRUE(Near(PixelAt(pb, 110, 10), GetSysColor(COLOR_BTNFACE)));
}

TEST_F(RangeControlTest, SpinWithBuddyStepsWritesTheBuddyAndCanBeRefused) {
  // The edit must be created before the spin control, because UDS_AUTOBUDDY takes the preceding
  // window in z-order as the buddy.
  HWND edit = CreateChild(parent_, "EDIT", "", 0, 82, {10, 10, 110, 30});
  HWND spin = CreateChild(parent_, UPDOWN_CLASS, "", UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                          83, {0, 0, 16, 20});
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spin, UDM_GETBUDDY, 0, 0)), edit);
  RECT e, s;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &s);
  EXPECT_EQ(s.left, e.right);  // placed against the buddy's right, the buddy narrowed
  SendMessageA(spin, UDM_SETRANGE32, 0, 1500);
  // One step up from 999 crosses into four digits, which brings in the thousands separator checked
  // below.
  SendMessageA(spin, UDM_SETPOS32, 0, 999);
  char text[32];
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "999");
  Log().take();
  SendMessageA(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 2));  // upper arrow
  GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text, "1,000");
  auto entries = Log().take();
  std::vector<UINT> codes;
  for (auto& x : entries) {
    if (x.msg == WM_NOTIFY || x.msg == WM_VSCROLL) codes.push_back(x.code);
  }
  EXPECT_EQ(codes, (std::vector<UINT>{UDN_DELTAPOS, SB_THUMBPOSITION, SB_ENDSCROLL}));
  // The user's own number in the buddy is where the next step starts.
  SetWindowTextA(edit, "1,499");
  // Counting on from the stored 1000 would give 1002, so ending at 1500 shows the typed text was
  // read, separator included.
  SendMessageA(spin, WM_KEYDOWN, VK_UP, 0);
  SendMessageA(spin, WM_KEYDOWN, VK_UP, 0);  // clamped at the top
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1500);
  // A parent that answers UDN_DELTAPOS with nonzero refuses the step.
  Log().hook = [](HWND, UINT msg, WPARAM, LPARAM l, LRESULT* r) {
    // The message is tested first because lParam points to an NMHDR only for WM_NOTIFY.
    if (msg != WM_NOTIFY || reinterpret_cast<NMHDR*>(l)->code != UDN_DELTAPOS) return false;
    *r = 1;
    return true;
  };
  SendMessageA(spin, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageA(spin, UDM_GETPOS32, 0, 0), 1500);
  Log().hook = nullptr;
  SetWindowTextA(edit, "abc");
  // Starts FALSE so that only the control, unable to read a number from the text, can turn it
  // TRUE.
  BOOL error = FALSE;
  SendMessageA(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error));
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace ctltest
