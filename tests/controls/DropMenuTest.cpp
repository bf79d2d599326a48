// The drop-down menu of the owner-drawn button: the host hears of the menu before it opens
// (and what it greys is grey in the open menu), the chosen command reaches the command
// window, and a main window destroyed inside the menu's loop is not touched afterwards.
#include <gtest/gtest.h>

#include "controls/CButtonST.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "res/resource.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using controlstest::CHostWnd;
using controlstest::ControlsTest;

constexpr UINT kNotify = WM_USER + 100;
constexpr UINT kInsideMenu = WM_USER + 101;

class DropMenuTest : public ControlsTest {};

TEST_F(DropMenuTest, NotifyComesBeforeTheMenuOpensAndTheChoiceIsPosted) {
  CHostWnd host;
  ASSERT_TRUE(host.CreateHost());
  CHostWnd commands;  // the menu's command window
  ASSERT_TRUE(commands.CreateHost(10, 10));
  CButtonST button;
  ASSERT_TRUE(button.Create("Mode", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 34), &host, 500));
  ASSERT_EQ(button.AttachDropMenu(IDR_TRAY_MENU, commands.m_hWnd, 1, 0, 16, 16, 0xFF00FF), 0u);
  ASSERT_EQ(button.SetMenuNotify(host.m_hWnd, kNotify, 42), 0u);

  bool menuOpenAtNotify = true;
  LPARAM notifyParam = 0;
  UINT exitStateInMenu = 0;
  BOOL choseGreyed = TRUE;
  BOOL displayedInMenu = FALSE;
  host.handlers[kNotify] = [&](WPARAM wParam, LPARAM lParam) {
    menuOpenAtNotify = plat::ActivePopupMenu() != nullptr;
    notifyParam = lParam;
    auto* menu = reinterpret_cast<OrloMenu*>(wParam);
    ASSERT_NE(menu, nullptr);
    menu->EnableMenuItem(ID_TRAY_EXIT, MF_BYCOMMAND | MF_GRAYED);
    host.PostMessage(kInsideMenu);
  };
  host.handlers[kInsideMenu] = [&](WPARAM, LPARAM) {
    exitStateInMenu = ::GetMenuState(plat::ActivePopupMenuHandle(), ID_TRAY_EXIT, MF_BYCOMMAND);
    displayedInMenu = button.IsMenuDisplayed();
    choseGreyed = plat::ChooseMenuItem(ID_TRAY_EXIT);
    plat::ChooseMenuItem(ID_TRAY_OPEN);
  };
  WPARAM command = 0;
  commands.handlers[WM_COMMAND] = [&](WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) command = wParam;
  };

  button.SendMessage(BM_CLICK);
  Pump();
  EXPECT_FALSE(menuOpenAtNotify);
  EXPECT_EQ(notifyParam, 42);
  EXPECT_TRUE(exitStateInMenu & MF_GRAYED);
  EXPECT_FALSE(choseGreyed);
  EXPECT_TRUE(displayedInMenu);
  EXPECT_FALSE(button.IsMenuDisplayed());
  EXPECT_EQ(LOWORD(command), ID_TRAY_OPEN);
  button.DestroyWindow();
  host.DestroyWindow();
  commands.DestroyWindow();
}

// Stands for the main window: its destruction raises the closing flag, as the real one does.
class MainWindow : public CHostWnd {
 public:
  CButtonST button;
  ~MainWindow() override {
    g_bMainDlgClosing = TRUE;
    if (button.m_hWnd) button.DestroyWindow();
    if (m_hWnd) DestroyWindow();
  }
};

// A main window whose button's menu, once open, has the controller run kInsideMenu.
MainWindow* OpenMainWindowWithMenu(CHostWnd& controller) {
  auto* main = new MainWindow;
  if (!main->CreateHost() ||
      !main->button.Create("Auth", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 90, 24), main, 600) ||
      main->button.AttachDropMenu(IDR_TRAY_MENU, main->m_hWnd, 1, 0, 16, 16, 0xFF00FF) != 0 ||
      main->button.SetMenuNotify(controller.m_hWnd, kNotify, 0) != 0) {
    delete main;
    return nullptr;
  }
  controller.handlers[kNotify] = [&controller](WPARAM, LPARAM) { controller.PostMessage(kInsideMenu); };
  return main;
}

TEST_F(DropMenuTest, MainWindowDestroyedInsideTheMenuLoopIsNotTouchedAfterwards) {
  CHostWnd controller;
  ASSERT_TRUE(controller.CreateHost(10, 10));
  MainWindow* main = OpenMainWindowWithMenu(controller);
  ASSERT_NE(main, nullptr);
  bool deleted = false;
  controller.handlers[kInsideMenu] = [&](WPARAM, LPARAM) {
    delete main;
    deleted = true;
    plat::CancelMenu();
  };
  g_bMainDlgClosing = FALSE;
  HWND button = main->button.m_hWnd;
  ::SendMessageA(button, BM_CLICK, 0, 0);
  Pump();
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(button));
  g_bMainDlgClosing = FALSE;
  controller.DestroyWindow();
}

// The controller tears the main window down inside the menu's loop and opens a new one, which
// clears the closing flag again: the button, gone with the old window, must still not be
// touched (a use after free under AddressSanitizer otherwise).
TEST_F(DropMenuTest, MainWindowReopenedInsideTheMenuLoopLeavesTheOldButtonUntouched) {
  CHostWnd controller;
  ASSERT_TRUE(controller.CreateHost(10, 10));
  MainWindow* main = OpenMainWindowWithMenu(controller);
  ASSERT_NE(main, nullptr);
  MainWindow* reopened = nullptr;
  controller.handlers[kInsideMenu] = [&](WPARAM, LPARAM) {
    delete main;
    reopened = new MainWindow;
    reopened->CreateHost();
    g_bMainDlgClosing = FALSE;  // the new main window is open
    plat::ChooseMenuItem(ID_TRAY_OPEN);
  };
  g_bMainDlgClosing = FALSE;
  HWND button = main->button.m_hWnd;
  ::SendMessageA(button, BM_CLICK, 0, 0);
  Pump();
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(::IsWindow(button));
  EXPECT_TRUE(::IsWindow(reopened->m_hWnd));
  delete reopened;
  g_bMainDlgClosing = FALSE;
  controller.DestroyWindow();
}

}  // namespace
