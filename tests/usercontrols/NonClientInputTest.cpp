// Mouse input on a window's frame: the hit-test codes across the frame, the non-client
// messages with the code and the screen point, the caption's close button (closes only when
// released over it) and moving the window by its caption.
#include "FrameInputFixture.h"

namespace ctltest {
namespace {

// WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL at (100, 80), 300 x 200: a 4 px sizing
// frame, a 19 px caption (buttons 16 x 14, the close button 2 px in from the right), the
// client area (104, 103)-(379, 259), the bars 17 px wide beside and below it.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL;

class NonClientInputTest : public FrameInputFixture {
 protected:
  void SetUp() override {
    FrameInputFixture::SetUp();
    create(kStyle);
  }
  LRESULT hitAt(int x, int y) {
    LRESULT hit = 0;
    ui_->run([&] { hit = SendMessageA(wnd_, WM_NCHITTEST, 0, MAKELPARAM(x, y)); });
    return hit;
  }
  int pressedButton() { return plat::FrameLookOf(wnd_).pressedButton; }
};

TEST_F(NonClientInputTest, DefaultHitTestAnswersEachPartOfTheFrame) {
  const struct {
    int x, y;
    LRESULT code;
    const char* where;
  } cases[] = {
      {250, 150, HTCLIENT, "client"},          {386, 93, HTCLOSE, "close button"},
      {368, 93, HTMAXBUTTON, "maximize"},      {352, 93, HTMINBUTTON, "minimize"},
      {200, 90, HTCAPTION, "caption"},         {200, 102, HTCAPTION, "caption's last row"},
      {377, 93, HTCAPTION, "between buttons"}, {387, 180, HTVSCROLL, "vertical bar"},
      {200, 267, HTHSCROLL, "horizontal bar"}, {101, 150, HTBORDER, "left frame"},
      {200, 81, HTBORDER, "top frame"},        {387, 267, HTBORDER, "corner between the bars"},
      {50, 50, HTNOWHERE, "outside"},
  };
  for (const auto& c : cases) EXPECT_EQ(hitAt(c.x, c.y), c.code) << c.where;
}

TEST_F(NonClientInputTest, FrameInputArrivesAsNonClientMessagesWithCodeAndScreenPoint) {
  move(200, 90);
  press(101, 150, VK_RBUTTON);
  release(101, 150, VK_RBUTTON);
  auto seen = take({WM_NCMOUSEMOVE, WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_MOUSEMOVE});
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_NCMOUSEMOVE));
  EXPECT_EQ(seen[0].wParam, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(seen[0].lParam, MAKELPARAM(200, 90));
  std::vector<UINT> buttons;
  for (const FrameEvent& e : seen) {
    if (e.msg == WM_NCRBUTTONDOWN || e.msg == WM_NCRBUTTONUP) {
      buttons.push_back(e.msg);
      EXPECT_EQ(e.wParam, static_cast<WPARAM>(HTBORDER));
      EXPECT_EQ(e.lParam, MAKELPARAM(101, 150));
    }
    EXPECT_NE(e.msg, static_cast<UINT>(WM_MOUSEMOVE)) << "no client message for frame input";
  }
  EXPECT_EQ(buttons, (std::vector<UINT>{WM_NCRBUTTONDOWN, WM_NCRBUTTONUP}));
}

TEST_F(NonClientInputTest, FrameDoubleClickNeedsNoClassStyleAndClientInputStaysAsItWas) {
  // The class has no CS_DBLCLKS: the frame still gets its double click, the client does not.
  for (int i = 0; i < 2; ++i) {
    press(101, 150);
    release(101, 150);
  }
  std::vector<UINT> frame;
  for (const FrameEvent& e : take({WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK})) frame.push_back(e.msg);
  EXPECT_EQ(frame, (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK, WM_NCLBUTTONUP}));
  advance(1000);
  press(250, 150);
  release(250, 150);
  auto client = take({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN});
  ASSERT_EQ(client.size(), 2u);
  EXPECT_EQ(client[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(client[0].lParam, MAKELPARAM(250 - 104, 150 - 103));
  EXPECT_EQ(client[1].msg, static_cast<UINT>(WM_LBUTTONUP));
}

TEST_F(NonClientInputTest, CloseButtonClosesOnlyWhenReleasedOverIt) {
  press(386, 93);
  EXPECT_EQ(pressedButton(), HTCLOSE);
  move(300, 150);  // off the button: drawn up again
  EXPECT_EQ(pressedButton(), 0);
  release(300, 150);
  EXPECT_TRUE(take({WM_CLOSE, WM_SYSCOMMAND}).empty());
  EXPECT_TRUE(IsWindow(wnd_));

  advance(1000);
  press(386, 93);
  move(300, 150);
  move(387, 94);  // back on it
  EXPECT_EQ(pressedButton(), HTCLOSE);
  release(387, 94);
  auto seen = take({WM_CLOSE, WM_SYSCOMMAND});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].msg, static_cast<UINT>(WM_SYSCOMMAND));
  EXPECT_EQ(seen[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_EQ(seen[1].msg, static_cast<UINT>(WM_CLOSE));
  EXPECT_FALSE(IsWindow(wnd_));
}

TEST_F(NonClientInputTest, CaptionBoxesGiveTheirCommandsAndAGrayedOneNothing) {
  const auto commands = [&] {
    std::vector<WPARAM> out;
    for (const FrameEvent& e : take({WM_SYSCOMMAND})) out.push_back(e.wParam & 0xFFF0);
    return out;
  };
  press(368, 93);  // maximize
  release(368, 93);
  EXPECT_EQ(commands(), (std::vector<WPARAM>{SC_MAXIMIZE}));
  EXPECT_TRUE(IsZoomed(wnd_));

  create(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  advance(1000);
  press(368, 93);  // drawn, but this window has no maximize box
  release(368, 93);
  EXPECT_TRUE(commands().empty());
  advance(1000);
  press(352, 93);
  release(352, 93);
  EXPECT_EQ(commands(), (std::vector<WPARAM>{SC_MINIMIZE}));
}

TEST_F(NonClientInputTest, CaptionDragMovesTheWindowAndEscapePutsItBack) {
  press(200, 90);
  move(230, 100);
  EXPECT_EQ(windowRect().left, 130);
  EXPECT_EQ(windowRect().top, 90);
  move(250, 120);
  release(250, 120);
  const RECT moved = windowRect();
  EXPECT_EQ(moved.left, 150);
  EXPECT_EQ(moved.top, 110);
  EXPECT_EQ(moved.right - moved.left, kW);
  std::vector<UINT> order;
  for (const FrameEvent& e : take({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE})) order.push_back(e.msg);
  EXPECT_EQ(order, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  // After the drag the pointer is an ordinary pointer again: no more moving.
  move(400, 300);
  EXPECT_EQ(windowRect().left, 150);

  advance(1000);
  press(250, 120);
  move(300, 200);
  EXPECT_EQ(windowRect().left, 200);
  plat::InjectKey(VK_ESCAPE, true);
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(windowRect().left, 150);
  EXPECT_EQ(windowRect().top, 110);
  release(300, 200);
}


// A click shorter than the time the window takes to start tracking: press and release are
// both queued before the press is handled. The button's command comes only for a release on
// it, and no button stays drawn pressed.
TEST_F(NonClientInputTest, AShortClickOnACaptionButtonIsTakenWhereverItEnds) {
  const struct {
    const char* where;
    int x, y;
    std::vector<WPARAM> commands;
  } cases[] = {
      {"on the button", 368, 93, {SC_MAXIMIZE}},
      {"on the caption", 300, 90, {}},
      {"off the window", 50, 50, {}},
  };
  for (const auto& c : cases) {
    create(kStyle);
    take();
    plat::InjectMouseMove(368, 93);
    plat::InjectMouseButton(VK_LBUTTON, true, 368, 93);
    plat::InjectMouseMove(c.x, c.y);
    plat::InjectMouseButton(VK_LBUTTON, false, c.x, c.y);
    sim::Clock::get().runUntilIdle();
    std::vector<WPARAM> commands;
    for (const FrameEvent& e : take({WM_SYSCOMMAND})) commands.push_back(e.wParam & 0xFFF0);
    EXPECT_EQ(commands, c.commands) << c.where;
    EXPECT_EQ(pressedButton(), 0) << c.where;
    EXPECT_EQ(GetCapture(), nullptr) << c.where << ": the tracking ended";
    advance(1000);
  }
}

// The window menu: a right click on the caption or Alt+Space opens it, its items follow the
// style, a pick is the window's WM_SYSCOMMAND; Alt+F4 closes the window.
TEST_F(NonClientInputTest, TheWindowMenuOpensFromTheCaptionOrAltSpaceAndAltF4Closes) {
  press(200, 90, VK_RBUTTON);
  release(200, 90, VK_RBUTTON);
  HMENU menu = plat::ActivePopupMenuHandle();
  ASSERT_NE(menu, nullptr) << "a right click on the caption";
  EXPECT_EQ(menu, GetSystemMenu(wnd_, FALSE));
  const struct {
    UINT command;
    bool enabled;
  } items[] = {{SC_RESTORE, false}, {SC_MOVE, true}, {SC_MINIMIZE, true}, {SC_MAXIMIZE, true}, {SC_CLOSE, true}};
  for (const auto& i : items) {
    EXPECT_EQ((GetMenuState(menu, i.command, MF_BYCOMMAND) & MF_GRAYED) == 0, i.enabled) << std::hex << i.command;
  }
  ASSERT_TRUE(plat::ChooseMenuItem(SC_MAXIMIZE));
  sim::Clock::get().runUntilIdle();
  EXPECT_TRUE(IsZoomed(wnd_));
  EXPECT_EQ(plat::ActivePopupMenuHandle(), nullptr);

  // Maximized, Restore is offered and Maximize is not.
  plat::InjectKey(VK_MENU, true);
  plat::InjectKey(VK_SPACE, true);
  plat::InjectKey(VK_SPACE, false);
  plat::InjectKey(VK_MENU, false);
  sim::Clock::get().runUntilIdle();
  menu = plat::ActivePopupMenuHandle();
  ASSERT_NE(menu, nullptr) << "Alt+Space";
  EXPECT_EQ(GetMenuState(menu, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_NE(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, 0u) << "a maximized window stays put";
  ASSERT_TRUE(plat::CancelMenu());
  sim::Clock::get().runUntilIdle();
  EXPECT_TRUE(IsWindow(wnd_)) << "closing the menu picks nothing";

  // A right click elsewhere on the frame opens nothing.
  press(101, 150, VK_RBUTTON);
  release(101, 150, VK_RBUTTON);
  EXPECT_EQ(plat::ActivePopupMenuHandle(), nullptr);

  take();
  plat::InjectKey(VK_MENU, true);
  plat::InjectKey(VK_F4, true);
  plat::InjectKey(VK_F4, false);
  plat::InjectKey(VK_MENU, false);
  sim::Clock::get().runUntilIdle();
  auto closing = take({WM_SYSCOMMAND, WM_CLOSE});
  ASSERT_EQ(closing.size(), 2u);
  EXPECT_EQ(closing[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
  EXPECT_EQ(closing[1].msg, static_cast<UINT>(WM_CLOSE));
  EXPECT_FALSE(IsWindow(wnd_));
}

// "Move" in the window menu: the window follows the arrow keys (8 pixels a press) and the
// pointer's moves; Enter or a click puts it down there, Escape puts it back.
TEST_F(NonClientInputTest, MoveInTheWindowMenuFollowsTheKeysAndThePointer) {
  const auto key = [](UINT vk) {
    plat::InjectKey(vk, true);
    plat::InjectKey(vk, false);
    sim::Clock::get().runUntilIdle();
  };
  const auto chooseMove = [&] {
    const RECT r = windowRect();  // a right click on its caption, wherever the window is now
    press(r.left + 100, r.top + 10, VK_RBUTTON);
    release(r.left + 100, r.top + 10, VK_RBUTTON);
    ASSERT_NE(plat::ActivePopupMenuHandle(), nullptr);
    ASSERT_TRUE(plat::ChooseMenuItem(SC_MOVE));
    sim::Clock::get().runUntilIdle();
  };
  const struct {
    const char* name;
    std::vector<UINT> keys;
    bool pointer;    // the pointer moves 30 right, 20 down after the keys
    UINT end;        // VK_RETURN, VK_ESCAPE, or VK_LBUTTON for a click
    int dx, dy;      // where the window ends, from where it was
  } cases[] = {
      {"arrows, Enter", {VK_RIGHT, VK_RIGHT, VK_DOWN}, false, VK_RETURN, 16, 8},
      {"arrows, pointer, click", {VK_LEFT, VK_UP, VK_UP}, true, VK_LBUTTON, 22, 4},
      {"arrows, pointer, Escape", {VK_RIGHT, VK_DOWN}, true, VK_ESCAPE, 0, 0},
  };
  for (const auto& c : cases) {
    const RECT before = windowRect();
    take();
    chooseMove();
    POINT at{};
    for (UINT vk : c.keys) key(vk);
    if (c.pointer) {
      GetCursorPos(&at);
      move(at.x + 30, at.y + 20);
    }
    if (c.end == VK_LBUTTON) {
      GetCursorPos(&at);
      press(at.x, at.y);
      release(at.x, at.y);
    } else {
      key(c.end);
    }
    const RECT after = windowRect();
    EXPECT_EQ(after.left - before.left, c.dx) << c.name;
    EXPECT_EQ(after.top - before.top, c.dy) << c.name;
    EXPECT_EQ(after.right - after.left, kW) << c.name;
    EXPECT_EQ(GetCapture(), nullptr) << c.name << ": the move ended";
    std::vector<UINT> order;
    for (const FrameEvent& e : take({WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE})) order.push_back(e.msg);
    EXPECT_EQ(order, (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE})) << c.name;
    // Afterwards the keys and the pointer are ordinary input again.
    key(VK_RIGHT);
    move(400, 300);
    EXPECT_EQ(windowRect().left, after.left) << c.name;
    advance(1000);
  }
}

}  // namespace
}  // namespace ctltest
