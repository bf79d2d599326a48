// Pressing a scroll bar: the arrows send line codes and the track page codes, repeated while
// held after the platform's delays (on the virtual clock) and only while the pointer stays on
// the part; dragging the thumb sends SB_THUMBTRACK with the tracking position and
// SB_THUMBPOSITION at release; every tracking ends with SB_ENDSCROLL. Window bars notify the
// window, scroll bar controls their parent.
#include "FrameInputFixture.h"
#include "platform/user/ScrollBarGeometry.h"

namespace ctltest {
namespace {

// WS_OVERLAPPEDWINDOW | WS_VSCROLL at (100, 80), 300 x 200: the bar is x 379..396,
// y 103..276; arrows 17 px; range 0..99 with a page of 10 gives a 13 px thumb on the
// 139 px track, 126 px of travel for the 90 reachable positions.
constexpr int kBarX = 387;
constexpr int kThumbTop = 120;  // at position 0

class ScrollTrackingTest : public FrameInputFixture {
 protected:
  void SetUp() override {
    FrameInputFixture::SetUp();
    create(WS_OVERLAPPEDWINDOW | WS_VSCROLL);
    setVertical(0, 99, 10, 0);
  }
};

TEST_F(ScrollTrackingTest, HeldArrowRepeatsAfterTheFirstDelayThenQuickly) {
  press(kBarX, 268);  // the down arrow
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_LINEDOWN}));
  EXPECT_EQ(plat::FrameLookOf(wnd_).bars[SB_VERT].pressedPart, static_cast<int>(plat::ScrollPart::LineDown));
  advance(399);
  EXPECT_TRUE(scrollCodes().empty());
  advance(1);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_LINEDOWN}));
  advance(49);
  EXPECT_TRUE(scrollCodes().empty());
  advance(1);
  advance(50);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN}));
  // Off the arrow the repeats pause and the arrow is drawn up; back on it they go on.
  move(kBarX, 200);
  advance(200);
  EXPECT_TRUE(scrollCodes().empty());
  EXPECT_EQ(plat::FrameLookOf(wnd_).bars[SB_VERT].pressedPart, 0);
  move(kBarX, 268);
  advance(50);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_LINEDOWN}));
  release(kBarX, 268);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_ENDSCROLL}));
  EXPECT_EQ(info().nPos, 5);  // the window's handler moved it a line each time
  advance(1000);
  EXPECT_TRUE(scrollCodes().empty()) << "no repeat after the release";
}

TEST_F(ScrollTrackingTest, UpArrowAtTheTopAndTrackPagesUntilTheThumbReachesThePointer) {
  press(kBarX, 110);  // the up arrow
  release(kBarX, 110);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));
  EXPECT_EQ(info().nPos, 0);

  advance(1000);
  // Below the thumb at y 200: pages of 10 until the thumb (1.4 px per position) lies under
  // the pointer at position 50.
  press(kBarX, 200);
  advance(400 + 50 * 10);
  release(kBarX, 200);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN,
                                              SB_ENDSCROLL}));
  EXPECT_EQ(info().nPos, 50);
}

TEST_F(ScrollTrackingTest, ThumbDragReportsTrackingPositionsThenThePositionAtRelease) {
  press(kBarX, kThumbTop + 5);
  EXPECT_TRUE(scrollCodes().empty()) << "grabbing the thumb scrolls nothing yet";
  move(kBarX + 3, kThumbTop + 5 + 63);  // half the travel
  move(kBarX, kThumbTop + 5 + 126);     // all of it
  move(kBarX, 275);                     // beyond the end: the thumb stays at the end
  release(kBarX, 275);
  auto seen = take({WM_VSCROLL});
  ASSERT_EQ(seen.size(), 4u);
  const struct {
    WORD code;
    int pos;
  } expected[] = {{SB_THUMBTRACK, 45}, {SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}};
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(LOWORD(seen[i].wParam), expected[i].code) << i;
    EXPECT_EQ(HIWORD(seen[i].wParam), expected[i].pos) << i;
    EXPECT_EQ(seen[i].lParam, 0) << "a window's own bar";
    if (expected[i].code != SB_ENDSCROLL) {
      EXPECT_EQ(seen[i].trackPos, expected[i].pos) << i;
    }
  }
  EXPECT_EQ(info().nPos, 90);
  EXPECT_EQ(info().nTrackPos, 90);
}

TEST_F(ScrollTrackingTest, DraggedThumbIsDrawnAtTheTrackingPositionUntilReleased) {
  press(kBarX, kThumbTop + 5);
  move(kBarX, kThumbTop + 5 + 63);
  EXPECT_EQ(plat::FrameLookOf(wnd_).bars[SB_VERT].pos, 45) << "painted at the tracking position";
  ui_->run([&] {
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 7, 0};
    SetScrollInfo(wnd_, SB_VERT, &si, TRUE);
  });
  EXPECT_EQ(info().nTrackPos, 45) << "a position set meanwhile does not end the drag";
  release(kBarX, kThumbTop + 5 + 63);
  take();
  EXPECT_EQ(plat::FrameLookOf(wnd_).bars[SB_VERT].pos, info().nPos);
}

TEST_F(ScrollTrackingTest, DisabledOrUnneededBarIgnoresPresses) {
  ui_->run([&] { EnableScrollBar(wnd_, SB_VERT, ESB_DISABLE_BOTH); });
  press(kBarX, 268);
  release(kBarX, 268);
  EXPECT_TRUE(scrollCodes().empty());
  ui_->run([&] { EnableScrollBar(wnd_, SB_VERT, ESB_DISABLE_DOWN); });
  press(kBarX, 268);
  release(kBarX, 268);
  press(kBarX, 110);
  release(kBarX, 110);
  EXPECT_EQ(scrollCodes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL}));
}

// The control form: notifications go to the parent with the control as lParam.
class ScrollBarControlTrackingTest : public FrameInputFixture {};

TEST_F(ScrollBarControlTrackingTest, ControlNotifiesItsParentForArrowsTrackAndThumb) {
  HWND parent = nullptr, bar = nullptr;
  ui_->run([&] {
    parent = CreateParent();  // client at (50, 50)
    bar = CreateChild(parent, "SCROLLBAR", "", SBS_VERT, 42, RECT{10, 10, 27, 210});
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 99, 10, 0, 0};
    SetScrollInfo(bar, SB_CTL, &si, TRUE);
  });
  Log().take();
  // Screen: x 60..77, y 60..260; arrows 17 px, the 166 px track leaves 150 px of travel
  // for the 16 px thumb.
  press(68, 255);
  advance(400);
  release(68, 255);
  press(68, 200);
  release(68, 200);
  press(68, 80);  // the thumb at position 0
  move(68, 80 + 75);
  release(68, 80 + 75);
  auto entries = Log().take();
  std::vector<std::pair<UINT, int>> codes;
  for (const auto& e : entries) {
    if (e.msg != WM_VSCROLL) continue;
    EXPECT_EQ(e.id, 42);
    codes.emplace_back(e.code, e.code == SB_THUMBTRACK || e.code == SB_THUMBPOSITION ? e.item : -1);
  }
  const std::vector<std::pair<UINT, int>> expected = {
      {SB_LINEDOWN, -1}, {SB_LINEDOWN, -1},   {SB_ENDSCROLL, -1},     {SB_PAGEDOWN, -1},
      {SB_ENDSCROLL, -1}, {SB_THUMBTRACK, 45}, {SB_THUMBPOSITION, 45}, {SB_ENDSCROLL, -1}};
  EXPECT_EQ(codes, expected);
  ui_->run([&] { DestroyWindow(parent); });
}

}  // namespace
}  // namespace ctltest
