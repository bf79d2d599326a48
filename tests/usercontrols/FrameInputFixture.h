// A top-level window on a UI thread of its own that records what reaches it from the mouse
// on its frame and its scroll bars, and scrolls the way a program does (its WM_VSCROLL /
// WM_HSCROLL handler sets the new position). The test thread only injects input and drives
// the virtual clock.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "../user/UiThread.h"
#include "ControlTestSupport.h"

namespace ctltest {

struct FrameEvent {
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  int trackPos;  // GetScrollInfo SIF_TRACKPOS while a WM_VSCROLL / WM_HSCROLL is handled
};

class FrameInputFixture : public ControlTest {
 protected:
  static constexpr int kX = 100, kY = 80, kW = 300, kH = 200;

  void SetUp() override;
  void TearDown() override;

  // Creates the window (destroying the last one) with style and the vertical bar's range.
  void create(DWORD style, DWORD exStyle = 0);
  void setVertical(int min, int max, UINT page, int pos);

  void move(int sx, int sy);
  void press(int sx, int sy, UINT vk = VK_LBUTTON);
  void release(int sx, int sy, UINT vk = VK_LBUTTON);
  void advance(int ms);

  RECT windowRect();
  SCROLLINFO info(int bar = SB_VERT);
  // The recorded messages of the kinds in `only` (all when empty), taken.
  std::vector<FrameEvent> take(std::vector<UINT> only = {});
  std::vector<WORD> scrollCodes(UINT msg = WM_VSCROLL);

  std::unique_ptr<usertest::UiThread> ui_;
  HWND wnd_ = nullptr;
};

}  // namespace ctltest
