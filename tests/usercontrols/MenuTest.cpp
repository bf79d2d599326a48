// Popup menus: building and editing them, TrackPopupMenu's nested loop driven by choice,
// keys, clicks and cancellation, owner-drawn items, and the owner torn down mid-loop.
#include "../user/UiThread.h"
#include "ControlTestSupport.h"
#include "platform/res/ResourceModel.h"
#include "tests/support/CaseName.h"

#include <ostream>

namespace ctltest {
namespace {

constexpr UINT kDestroyOwner = WM_APP + 1;

// The owner records the menu messages it gets; its object lives in GWLP_USERDATA and goes
// with WM_NCDESTROY, as a framework window's does.
struct OwnerObject {
  int handlersRun = 0;
};
std::vector<UINT> g_ownerSeen;
std::mutex g_ownerMutex;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* obj = reinterpret_cast<OwnerObject*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  switch (msg) {
    case WM_ENTERMENULOOP:
    case WM_EXITMENULOOP:
    case WM_INITMENUPOPUP:
    case WM_COMMAND:
    case WM_MEASUREITEM:
    case WM_DRAWITEM: {
      std::lock_guard lock(g_ownerMutex);
      g_ownerSeen.push_back(msg);
      break;
    }
    default: break;
  }
  switch (msg) {
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mis->itemWidth = 120;
      mis->itemHeight = 30;
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (dis->CtlType == ODT_MENU && dis->hDC) {
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dis->hDC, &dis->rcItem, red);
        DeleteObject(red);
      }
      return TRUE;
    }
    case kDestroyOwner: DestroyWindow(hwnd); return 0;
    case WM_NCDESTROY:
      delete obj;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

HWND CreateOwner() {
  static bool registered = false;
  if (!registered) {
    registered = true;
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "CtlMenuOwner";
    RegisterClassA(&wc);
  }
  HWND h = CreateWindowExA(0, "CtlMenuOwner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
  SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new OwnerObject));
  return h;
}

std::vector<UINT> TakeOwnerSeen() {
  std::lock_guard lock(g_ownerMutex);
  auto out = std::move(g_ownerSeen);
  g_ownerSeen.clear();
  return out;
}

class MenuTest : public ControlTest {};

TEST_F(MenuTest, LoadMenuBuildsTheResourceTreeAndItemsAnswerByCommandAndPosition) {
  res::ResourceTable table;
  res::Menu m;
  m.id = 300;
  res::MenuItem popup;
  popup.text = "&Tray";
  popup.flags = MF_POPUP;
  popup.children = {{10, "&Open", 0, {}}, {0, "", MF_SEPARATOR, {}}, {11, "&Exit\tAlt+F4", MF_GRAYED, {}}};
  m.items.push_back(popup);
  table.menus[300] = m;
  res::ResourceTable::setForTesting(&table);
  HMENU bar = LoadMenuA(nullptr, MAKEINTRESOURCE(300));
  res::ResourceTable::setForTesting(nullptr);
  ASSERT_NE(bar, nullptr);
  HMENU sub = GetSubMenu(bar, 0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(GetMenuItemCount(sub), 3);
  EXPECT_EQ(GetMenuItemID(sub, 0), 10u);
  EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));  // a submenu has no id
  char text[32];
  EXPECT_EQ(GetMenuStringA(bar, 11, text, sizeof text, MF_BYCOMMAND), 12);  // found inside the submenu
  EXPECT_STREQ(text, "&Exit\tAlt+F4");
  EXPECT_EQ(GetMenuStringA(sub, 0, text, 4, MF_BYPOSITION), 3);
  EXPECT_STREQ(text, "&Op");

  // EnableMenuItem answers the previous state; -1 for an item that is not there.
  struct Case { UINT item; UINT flags; BOOL expect; };
  const Case cases[] = {
      {11, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED},
      {11, MF_BYCOMMAND | MF_DISABLED, MF_ENABLED},
      {2, MF_BYPOSITION | MF_GRAYED, MF_DISABLED},
      {99, MF_BYCOMMAND | MF_GRAYED, -1},
      {7, MF_BYPOSITION | MF_GRAYED, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(EnableMenuItem(sub, c.item, c.flags), c.expect) << c.item;
  EXPECT_EQ(CheckMenuItem(sub, 10, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(sub, 10, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP | (3u << 8));
  EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION), MF_SEPARATOR);

  EXPECT_TRUE(DeleteMenu(sub, 1, MF_BYPOSITION));
  EXPECT_TRUE(InsertMenuA(sub, 11, MF_BYCOMMAND | MF_STRING, 12, "&About"));
  EXPECT_EQ(GetMenuItemID(sub, 1), 12u);
  EXPECT_TRUE(ModifyMenuA(sub, 12, MF_BYCOMMAND | MF_STRING, 13, "&Help"));
  EXPECT_EQ(GetMenuItemID(sub, 1), 13u);
  EXPECT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(sub));  // submenus go with their menu
  SetLastError(0);
  EXPECT_EQ(GetMenuItemCount(sub), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
  EXPECT_EQ(LoadMenuA(nullptr, MAKEINTRESOURCE(301)), nullptr);
}

// A UI thread with an owner and a three-item popup (the middle one grayed).
class TrackTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ui_ = std::make_unique<usertest::UiThread>();
    ui_->run([&] {
      owner_ = CreateOwner();
      menu_ = CreatePopupMenu();
      AppendMenuA(menu_, MF_STRING, 1, "&First");
      AppendMenuA(menu_, MF_STRING | MF_GRAYED, 2, "&Second");
      AppendMenuA(menu_, MF_SEPARATOR, 0, nullptr);
      AppendMenuA(menu_, MF_STRING, 3, "&Third");
    });
    TakeOwnerSeen();
  }
  void TearDown() override {
    ui_->run([&] {
      DestroyMenu(menu_);
      if (IsWindow(owner_)) DestroyWindow(owner_);
    });
    ui_.reset();
    MenuTest::TearDown();
  }
  void track(UINT flags) {
    ui_->run([this, flags] {
      result_ = TrackPopupMenu(menu_, flags, 100, 100, 0, owner_, nullptr);
      done_ = true;
    });
  }
  void idle() { sim::Clock::get().runUntilIdle(); }

  std::unique_ptr<usertest::UiThread> ui_;
  HWND owner_ = nullptr;
  HMENU menu_ = nullptr;
  BOOL result_ = -7;
  bool done_ = false;
};

TEST_F(TrackTest, ReturnCmdGivesTheChosenItemAndNotifiesTheLoop) {
  track(TPM_RETURNCMD);
  EXPECT_FALSE(done_);  // the loop waits for the user
  ASSERT_NE(plat::ActivePopupMenu(), nullptr);
  EXPECT_EQ(plat::ActivePopupMenuHandle(), menu_);
  EXPECT_FALSE(plat::ChooseMenuItem(2));  // grayed
  EXPECT_FALSE(plat::ChooseMenuItem(42));
  EXPECT_TRUE(plat::ChooseMenuItem(3));
  idle();
  EXPECT_TRUE(done_);
  EXPECT_EQ(result_, 3);
  EXPECT_EQ(plat::ActivePopupMenu(), nullptr);
  // With TPM_RETURNCMD the owner gets no WM_COMMAND.
  EXPECT_EQ(TakeOwnerSeen(), (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
}

TEST_F(TrackTest, WithoutReturnCmdTheChoiceArrivesAsCommand) {
  track(0);
  ASSERT_TRUE(plat::ChooseMenuItem(1));
  idle();
  EXPECT_EQ(result_, TRUE);
  EXPECT_EQ(TakeOwnerSeen(),
            (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP, WM_COMMAND}));
}

TEST_F(TrackTest, NoNotifySendsNothingToTheOwner) {
  track(TPM_NONOTIFY | TPM_RETURNCMD);
  ASSERT_TRUE(plat::ChooseMenuItem(1));
  idle();
  EXPECT_EQ(result_, 1);
  EXPECT_TRUE(TakeOwnerSeen().empty());
}

TEST_F(TrackTest, KeysWalkPastGrayedAndSeparatorsAndEscapeCancels) {
  // Down lands on First, Down on the grayed Second (shown, not choosable), Down skips the
  // separator to Third; Enter picks it.
  track(TPM_RETURNCMD);
  HWND popup = plat::ActivePopupMenu();
  ASSERT_NE(popup, nullptr);
  for (int i = 0; i < 3; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
  idle();
  EXPECT_EQ(result_, 3);

  done_ = false;
  track(TPM_RETURNCMD);
  popup = plat::ActivePopupMenu();
  PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);  // on the grayed item: nothing
  idle();
  EXPECT_FALSE(done_);
  PostMessageA(popup, WM_KEYDOWN, VK_ESCAPE, 0);
  idle();
  EXPECT_TRUE(done_);
  EXPECT_EQ(result_, 0);

  done_ = false;
  track(TPM_RETURNCMD);
  PostMessageA(plat::ActivePopupMenu(), WM_CHAR, 't', 0);  // the mnemonic of &Third
  idle();
  EXPECT_EQ(result_, 3);
}

TEST_F(TrackTest, ClickOnAnItemChoosesAndClickOutsideCancels) {
  track(TPM_RETURNCMD);
  HWND popup = plat::ActivePopupMenu();
  RECT r;
  GetWindowRect(popup, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 100);
  // Items start below the 3 px edge; the first is one text line high.
  plat::ClickAt(popup, 20, 8);
  idle();
  EXPECT_EQ(result_, 1);

  done_ = false;
  track(TPM_RETURNCMD);
  popup = plat::ActivePopupMenu();
  plat::ClickAt(popup, -30, -30);  // over the owner, outside the menu
  idle();
  EXPECT_TRUE(done_);
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(plat::CancelMenu() == FALSE);
}

TEST_F(TrackTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheOwner) {
  ui_->run([&] { AppendMenuA(menu_, MF_OWNERDRAW, 4, reinterpret_cast<LPCSTR>(0x55)); });
  track(TPM_RETURNCMD);
  HWND popup = plat::ActivePopupMenu();
  ASSERT_NE(popup, nullptr);
  RECT r;
  GetClientRect(popup, &r);
  EXPECT_GE(r.right, 120 + 17);  // the owner's width plus the check column
  plat::RgbaImage image;
  ui_->run([&] {
    UpdateWindow(popup);
    image = plat::CaptureClient(popup);
  });
  // The owner painted its item red; it is the last item, above the bottom edge.
  EXPECT_TRUE(Near(image.pixel(r.right / 2, r.bottom - 10), RGB(255, 0, 0)));
  auto seen = TakeOwnerSeen();
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_MEASUREITEM)), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), static_cast<UINT>(WM_DRAWITEM)), seen.end());
  EXPECT_TRUE(plat::ChooseMenuItem(4));
  idle();
  EXPECT_EQ(result_, 4);
}

TEST_F(TrackTest, OwnerDestroyedInsideTheLoopEndsItWithoutTouchingTheDeadOwner) {
  bool ownerGoneAfter = false;
  ui_->run([&] {
    result_ = TrackPopupMenu(menu_, TPM_RETURNCMD, 100, 100, 0, owner_, nullptr);
    ownerGoneAfter = !IsWindow(owner_);
    done_ = true;
  });
  ASSERT_NE(plat::ActivePopupMenu(), nullptr);
  // A message the loop dispatches tears the owner (and its object) down.
  PostMessageA(owner_, kDestroyOwner, 0, 0);
  idle();
  EXPECT_TRUE(done_);
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(ownerGoneAfter);
  EXPECT_EQ(plat::ActivePopupMenu(), nullptr);
}

TEST_F(TrackTest, SecondTrackOnTheSameThreadIsRefused) {
  DWORD error = 0;
  BOOL inner = -1;
  track(TPM_RETURNCMD);
  ui_->run([&] {
    inner = TrackPopupMenu(menu_, 0, 0, 0, 0, owner_, nullptr);
    error = GetLastError();
  });
  EXPECT_EQ(inner, FALSE);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
  plat::CancelMenu();
  idle();
  EXPECT_EQ(result_, 0);
}

// Where the menu stands beside the point it was opened at: below and right where it fits,
// else on the point's other side (a tray menu at the screen's corner opens up and left, so it
// does not cover the icon clicked).
struct PlacementCase {
  const char* name;
  int x;
  int y;
  bool left;   // its right edge at the point, else its left edge
  bool above;  // its bottom edge at the point, else its top edge
};
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class TrackPlacement : public TrackTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(TrackPlacement, TheMenuFlipsToThePointsOtherSideAtAnEdge) {
  const PlacementCase c = GetParam();
  ui_->run([&] {
    result_ = TrackPopupMenu(menu_, TPM_RETURNCMD, c.x, c.y, 0, owner_, nullptr);
    done_ = true;
  });
  HWND popup = plat::ActivePopupMenu();
  ASSERT_NE(popup, nullptr);
  RECT r{};
  GetWindowRect(popup, &r);
  EXPECT_EQ(c.left ? r.right : r.left, c.x);
  EXPECT_EQ(c.above ? r.bottom : r.top, c.y);
  plat::CancelMenu();
  idle();
  EXPECT_TRUE(done_);
}

// A submenu with no room right of its menu opens left of it, beside it rather than over it.
TEST_F(TrackTest, ASubmenuAtTheRightEdgeOpensLeftOfItsMenu) {
  HMENU outer = nullptr;
  HMENU inner = nullptr;
  ui_->run([&] {
    outer = CreatePopupMenu();
    inner = CreatePopupMenu();
    AppendMenuA(inner, MF_STRING, 7, "&Seventh item of the inner menu");
    AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "&Inner");
    AppendMenuA(outer, MF_STRING, 8, "&Eighth");
    result_ = TrackPopupMenu(outer, TPM_RETURNCMD, 1270, 100, 0, owner_, nullptr);
    done_ = true;
  });
  HWND first = plat::ActivePopupMenu();
  ASSERT_NE(first, nullptr);
  plat::PressKey(VK_DOWN);
  idle();
  plat::PressKey(VK_RIGHT);
  idle();
  ASSERT_EQ(plat::ActivePopupMenuHandle(), inner) << "the submenu is open";
  // The submenu's window: the shown top-level window that is neither the owner nor the menu.
  struct Search {
    HWND skip[2];
    HWND found;
  } search{{owner_, first}, nullptr};
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        auto* s = reinterpret_cast<Search*>(p);
        if (IsWindowVisible(w) && w != s->skip[0] && w != s->skip[1]) s->found = w;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  HWND second = search.found;
  ASSERT_NE(second, nullptr);
  RECT a{}, b{};
  GetWindowRect(first, &a);
  GetWindowRect(second, &b);
  EXPECT_LE(b.right, a.left) << "beside its menu, not over it";
  EXPECT_GE(b.left, 0);
  plat::CancelMenu();
  idle();
  EXPECT_TRUE(done_);
  ui_->run([&] { DestroyMenu(outer); });
}

INSTANTIATE_TEST_SUITE_P(Points, TrackPlacement,
                         ::testing::Values(PlacementCase{"RoomBelowAndRight", 100, 100, false, false},
                                           PlacementCase{"AtTheRightEdge", 1270, 100, true, false},
                                           PlacementCase{"AtTheBottomEdge", 100, 1015, false, true},
                                           PlacementCase{"AtTheTrayCorner", 1260, 1009, true, true}),
                         testsupport::PrintedCaseName());

}  // namespace
}  // namespace ctltest
