// The tray menu's profile items: their texts and commands, the connected mark, and how a
// picked item names its profile again.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "controller/CTrayMenu.h"
#include "controller/ControllerIds.h"
#include "res/resource.h"
#include "sim/core/Clock.h"
#include "tests/user/UiThread.h"

namespace {

// Runs a CTrayMenu on a UI thread of its own while the test thread plays the user. Windows ties a
// window to the thread that made it, so the owner window is created and destroyed through
// ui_->run, and the menu is built, tracked and released there too. The tests then read the
// finished menu directly.
class TrayMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock turns virtual before the UI thread exists and real again only after that thread is
    // gone, so the thread runs under one clock throughout.
    sim::Clock::get().setVirtual();
    ui_ = std::make_unique<usertest::UiThread>();
    ui_->run([this] {
      owner_ = CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
      mark_ = CreateBitmap(13, 13, 1, 32, NULL);
    });
  }
  void TearDown() override {
    ui_->run([this] {
      // The menu goes first because its items still refer to the bitmap and it was tracked with
      // the owner window. The UI thread must outlive all three.
      menu_.reset();
      DeleteObject(mark_);
      DestroyWindow(owner_);
    });
    ui_.reset();
    sim::Clock::get().setReal();
  }

  // Builds the menu on the UI thread with these rows.
  BOOL Build(UINT menuId, const std::vector<TrayProfileRow>& rows, const char* linkSsid) {
    // Stays FALSE when the menu resource can't be loaded, so a test's ASSERT_TRUE on Build covers
    // both steps.
    BOOL added = FALSE;
    ui_->run([&] {
      menu_ = std::make_unique<CTrayMenu>();
      if (menu_->Load(menuId)) added = menu_->AddProfiles(rows, linkSsid, mark_);
    });
    return added;
  }
  // Opens the menu, picks id (0: closes it) and returns what the tracking gave back.
  UINT Pick(UINT id) {
    // Neither a command of these menus nor the 0 of a closed menu, so a tracking call that never
    // came back can't pass for either.
    UINT picked = 0xFFFF;
    // The item is chosen after run has returned, while the menu is still open. The lambda writes
    // to a local by reference, so the tracking has to end before Pick returns; running the clock
    // until idle lets it.
    ui_->run([&] { picked = menu_->TrackForCommand(owner_, POINT{20, 20}); });
    if (id != 0) {
      EXPECT_TRUE(plat::ChooseMenuItem(id));
    } else {
      plat::CancelMenu();
    }
    sim::Clock::get().runUntilIdle();
    return picked;
  }
  std::string ItemText(HMENU menu, int position) {
    char text[256] = {0};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
  }

  std::unique_ptr<usertest::UiThread> ui_;
  std::unique_ptr<CTrayMenu> menu_;
  HWND owner_ = NULL;
  // Owned by the fixture, which deletes it; the menu items only refer to it.
  HBITMAP mark_ = NULL;
};

// Cafe and Cafe2 share an SSID and PROF1 has none, the two cases in which matching by SSID could
// mark too many rows.
const std::vector<TrayProfileRow> kRows = {
    {"Home", "Lindqvist-Home"}, {"Cafe", "Bramble Cafe"}, {"Cafe2", "Bramble Cafe"}, {"PROF1", ""}};

TEST_F(TrayMenuTest, ProfilesFollowTheHeadingWithNameFiveBlanksAndSsid) {
  ASSERT_TRUE(Build(IDR_TRAY_MENU, kRows, "Bramble Cafe"));
  HMENU profiles = menu_->GetProfilePopup();
  ASSERT_NE(profiles, nullptr);
  // Heading and separator take positions 0 and 1, so row i sits at position i + 2 and four rows
  // make six items.
  ASSERT_EQ(GetMenuItemCount(profiles), 6);
  EXPECT_EQ(ItemText(profiles, 0), "Profile List");
  const char* texts[] = {"Home     Lindqvist-Home", "Cafe     Bramble Cafe",
                         "Cafe2     Bramble Cafe", "PROF1     "};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ItemText(profiles, i + 2), texts[i]);
    EXPECT_EQ(GetMenuItemID(profiles, i + 2), ID_TRAY_PROFILE_FIRST + static_cast<UINT>(i));
  }
}

TEST_F(TrayMenuTest, OnlyTheFirstProfileOfTheShownSsidCarriesTheMark) {
  ASSERT_TRUE(Build(IDR_TRAY_MENU, kRows, "Bramble Cafe"));
  HMENU profiles = menu_->GetProfilePopup();
  for (int i = 0; i < 4; ++i) {
    MENUITEMINFOA info;
    memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    info.fMask = MIIM_CHECKMARKS;
    ASSERT_TRUE(GetMenuItemInfoA(profiles, i + 2, TRUE, &info));
    // Cafe and Cafe2 both match "Bramble Cafe", but only row 1, at position 3, gets the bitmap. It
    // is set as both the checked and the unchecked picture, so it shows whatever the item's check
    // state.
    const bool marked = i == 1;
    EXPECT_EQ(info.hbmpChecked == mark_, marked) << "row " << i;
    EXPECT_EQ(info.hbmpUnchecked == mark_, marked) << "row " << i;
  }
}

TEST_F(TrayMenuTest, NoSsidShownMarksNothingNotEvenAProfileWithoutSsid) {
  ASSERT_TRUE(Build(IDR_TRAY_MENU, kRows, ""));
  MENUITEMINFOA info;
  memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  info.fMask = MIIM_CHECKMARKS;
  // Position 5 is PROF1, whose empty SSID equals the empty SSID passed in; a plain comparison
  // would mark it.
  ASSERT_TRUE(GetMenuItemInfoA(menu_->GetProfilePopup(), 5, TRUE, &info));
  EXPECT_EQ(info.hbmpChecked, nullptr);
}

TEST_F(TrayMenuTest, TheShortMenuHasNoProfileList) {
  // Build still succeeds: rows given to a menu without a profile list are no error.
  ASSERT_TRUE(Build(IDR_TRAY_MENU_SHORT, kRows, "Bramble Cafe"));
  EXPECT_EQ(menu_->GetProfilePopup(), nullptr);
  HMENU popup = menu_->GetPopup();
  ASSERT_EQ(GetMenuItemCount(popup), 2);
  EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(ID_TRAY_OPEN));
  EXPECT_EQ(GetMenuItemID(popup, 1), static_cast<UINT>(ID_TRAY_EXIT));
}

struct PickCase {
  const char* name;
  UINT command;
  std::string profile;  // the name read back from the picked item
  int row;              // the row of that name, -1 for none
};
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class TrayMenuPick : public TrayMenuTest, public ::testing::WithParamInterface<PickCase> {};

// Follows a pick back to its row in two steps: the command gives the name read from the item's
// text, and the name is then looked up in the rows. "Lab  Net" has two blanks inside, so only the
// run of five may end the name. The second "Work", command first + 2, comes back as row 0.
TEST_P(TrayMenuPick, ThePickedItemNamesItsProfile) {
  const PickCase c = GetParam();
  const std::vector<TrayProfileRow> rows = {
      {"Work", "Office 5"}, {"Lab  Net", "Lab"}, {"Work", "Elsewhere"}, {"Cafe", "Bramble Cafe"}};
  ASSERT_TRUE(Build(IDR_TRAY_MENU, rows, ""));
  EXPECT_EQ(Pick(c.command), c.command);
  EXPECT_EQ(std::string(menu_->ProfileNameOfCommand(c.command)), c.profile);
  EXPECT_EQ(CTrayMenu::FindRowByName(rows, menu_->ProfileNameOfCommand(c.command)), c.row);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrayMenuPick,
    ::testing::Values(PickCase{"FourCharacterName", ID_TRAY_PROFILE_FIRST + 0, "Work", 0},
                      PickCase{"BlanksInsideAName", ID_TRAY_PROFILE_FIRST + 1, "Lab  Net", 1},
                      // Two profiles of one name: the first row is the one activated.
                      PickCase{"SameNameTakesTheFirstRow", ID_TRAY_PROFILE_FIRST + 2, "Work", 0},
                      PickCase{"LastRow", ID_TRAY_PROFILE_FIRST + 3, "Cafe", 3},
                      PickCase{"TheHeadingNamesNoProfile", ID_TRAY_PROFILE_LIST, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancelled menu gives 0, which no item uses as its command.
TEST_F(TrayMenuTest, ClosingTheMenuPicksNothing) {
  ASSERT_TRUE(Build(IDR_TRAY_MENU, kRows, ""));
  EXPECT_EQ(Pick(0), 0u);
}

}  // namespace
