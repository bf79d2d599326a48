/*
 * Checks how the platform's notification area answers Shell_NotifyIconA. Each test builds a record
 * with Record, passes it to the call and reads the outcome back from the tray model, from the
 * messages posted to the owning window or from a recording display. An icon must be added before
 * it can be changed, clicked or deleted, and the tests check the refusals as well as the
 * successes.
 */
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "ShellMachine.h"
#include "tests/support/CaseName.h"

namespace {

constexpr UINT kTrayNotify = WM_USER + 100;
constexpr UINT kIconId = 131;

// Fills the callback, icon and tip whatever the flags say, so a test can leave a flag out and show
// that the member behind it is ignored.
NOTIFYICONDATAA Record(HWND hwnd, UINT flags, const char* tip, HICON icon) {
  NOTIFYICONDATAA d{};
  d.cbSize = sizeof d;
  d.hWnd = hwnd;
  d.uID = kIconId;
  d.uFlags = flags;
  d.uCallbackMessage = kTrayNotify;
  d.hIcon = icon;
  // Copying through "%s" keeps percent signs in the tip as plain text and always ends it with a
  // terminator, cutting a longer one.
  std::snprintf(d.szTip, sizeof d.szTip, "%s", tip);
  return d;
}

// Makes a distinct non-null handle for comparing only, with no icon behind it: 132 gives 0x1084.
HICON FakeIcon(int n) { return reinterpret_cast<HICON>(static_cast<INT_PTR>(0x1000 + n)); }

using NotifyIconTest = ShellMachine;

TEST_F(NotifyIconTest, AddModifyDeleteKeepTheModelAndRefuseWhatDoesNotFit) {
  HWND w = makeWindow("controller");
  NOTIFYICONDATAA d = Record(w, NIF_MESSAGE | NIF_ICON | NIF_TIP, "Disconnected", FakeIcon(132));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &d)) << "nothing to modify yet";
  EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &d)) << "nothing to delete yet";
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &d)) << "the icon is already there";

  auto icons = plat::TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].hwnd, w);
  EXPECT_EQ(icons[0].id, kIconId);
  EXPECT_EQ(icons[0].callbackMessage, kTrayNotify);
  EXPECT_EQ(icons[0].icon, FakeIcon(132));
  EXPECT_EQ(icons[0].tip, "Disconnected");

  // Only the members uFlags names change.
  NOTIFYICONDATAA m = Record(w, NIF_ICON, "ignored", FakeIcon(131));
  ASSERT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &m));
  icons = plat::TrayIcons();
  EXPECT_EQ(icons[0].icon, FakeIcon(131));
  EXPECT_EQ(icons[0].tip, "Disconnected");

  // Another id of the same window is another icon.
  NOTIFYICONDATAA other = Record(w, NIF_TIP, "second", nullptr);
  // The window matches but id 132 was never added, so the change is refused: an icon is found by
  // window and id together.
  other.uID = kIconId + 1;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &other));

  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));
  EXPECT_TRUE(plat::TrayIcons().empty());
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &m));
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, nullptr));
}

// The tip is bounded by the record's size, whatever the caller left in the buffer.
TEST_F(NotifyIconTest, TipIsCutToWhatTheRecordHolds) {
  HWND w = makeWindow("controller");
  struct Case {
    DWORD cbSize;
    std::size_t kept;
  };
  // The tip buffer holds 128 characters in the current and V2 layouts and 64 in V1. One place goes
  // to the terminator, which leaves 127 and 63.
  const Case cases[] = {
      {static_cast<DWORD>(sizeof(NOTIFYICONDATAA)), 127},
      {static_cast<DWORD>(NOTIFYICONDATAA_V2_SIZE), 127},
      {static_cast<DWORD>(NOTIFYICONDATAA_V1_SIZE), 63},
  };
  for (const Case& c : cases) {
    NOTIFYICONDATAA d = Record(w, NIF_TIP, "", nullptr);
    std::memset(d.szTip, 'x', sizeof d.szTip);  // no terminator at all
    d.cbSize = c.cbSize;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d)) << c.cbSize;
    EXPECT_EQ(plat::TrayIcons().at(0).tip, std::string(c.kept, 'x')) << c.cbSize;
    // Frees the window and id pair for the next size; otherwise its add would be refused as a
    // duplicate.
    ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &d));
  }
  NOTIFYICONDATAA tooSmall = Record(w, NIF_TIP, "tip", nullptr);
  // Four bytes cover no more than the size member itself, so the record fits no known layout.
  tooSmall.cbSize = 4;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &tooSmall));
}

TEST_F(NotifyIconTest, TextWithFormatCharactersIsKeptAsItIs) {
  HWND w = makeWindow("controller");
  NOTIFYICONDATAA d = Record(w, NIF_TIP, "Adapter\nStatus : Good (%s%n)", nullptr);
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  EXPECT_EQ(plat::TrayIcons().at(0).tip, "Adapter\nStatus : Good (%s%n)");
}

TEST_F(NotifyIconTest, RestartDropsTheIconsAndTellsEveryTopLevelWindow) {
  HWND owner = makeWindow("controller");
  HWND bystander = makeWindow("other program");
  NOTIFYICONDATAA d = Record(owner, NIF_MESSAGE | NIF_ICON | NIF_TIP, "Good", FakeIcon(131));
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  // Reads off whatever is queued so far, so that the single message counted below is the
  // restart's.
  posted(owner);

  UINT taskbarCreated = plat::RestartTray();
  EXPECT_EQ(taskbarCreated, RegisterWindowMessageA("TaskbarCreated"));
  // Registered window messages lie from 0xC000 up, clear of the WM_USER and WM_APP ranges.
  EXPECT_GE(taskbarCreated, 0xC000u);
  EXPECT_TRUE(plat::TrayIcons().empty());
  // The bystander owns no icon and must still get the message, which shows that it goes to windows
  // at large and not just to icon owners.
  for (HWND w : {owner, bystander}) {
    auto msgs = posted(w);
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, taskbarCreated);
  }

  // The program's update fails until it adds the icon again, which then works.
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &d));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  EXPECT_EQ(plat::TrayIcons().size(), 1u);
}

// One click and the parameters the owner should receive. A version of 0 means that NIM_SETVERSION
// is not called at all.
struct ClickCase {
  UINT version;
  UINT mouse;
  WPARAM wParam;
  LPARAM lParam;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << "version " << c.version << " mouse message " << std::hex << c.mouse << std::dec;
}

class TrayClickTest : public ShellMachine, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(TrayClickTest, PostsTheCallbackMessageOfTheIcon) {
  const ClickCase& c = GetParam();
  HWND w = makeWindow("controller");
  NOTIFYICONDATAA d = Record(w, NIF_MESSAGE | NIF_ICON, "", FakeIcon(131));
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  // The version belongs to an icon that exists, so it is set after the add and before the click.
  if (c.version) {
    d.uVersion = c.version;
    ASSERT_TRUE(Shell_NotifyIconA(NIM_SETVERSION, &d));
  }
  ASSERT_TRUE(plat::ClickTrayIcon(w, kIconId, c.mouse));
  auto msgs = posted(w);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message, kTrayNotify);
  EXPECT_EQ(msgs[0].wParam, c.wParam);
  EXPECT_EQ(msgs[0].lParam, c.lParam);
}

// Up to NOTIFYICON_VERSION, wParam carries the icon id and lParam the mouse message. Version 4
// packs both into lParam: WM_RBUTTONDOWN (0x0204) with id 131 (0x83) gives 0x00830204, and wParam
// is expected to be 0 here.
INSTANTIATE_TEST_SUITE_P(
    Versions, TrayClickTest,
    ::testing::Values(ClickCase{0, WM_LBUTTONDBLCLK, kIconId, WM_LBUTTONDBLCLK},
                      ClickCase{0, WM_RBUTTONDOWN, kIconId, WM_RBUTTONDOWN},
                      ClickCase{NOTIFYICON_VERSION, WM_RBUTTONDOWN, kIconId, WM_RBUTTONDOWN},
                      ClickCase{NOTIFYICON_VERSION_4, WM_RBUTTONDOWN, 0,
                                MAKELPARAM(WM_RBUTTONDOWN, kIconId)}),
    testsupport::PrintedCaseName());

TEST_F(NotifyIconTest, ClickNeedsAnIconWithACallback) {
  HWND w = makeWindow("controller");
  EXPECT_FALSE(plat::ClickTrayIcon(w, kIconId, WM_LBUTTONDBLCLK));
  // Record fills in the callback message, but without NIF_MESSAGE it does not count, so the click
  // has nowhere to go and nothing is posted.
  NOTIFYICONDATAA d = Record(w, NIF_ICON | NIF_TIP, "no callback", FakeIcon(131));
  ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &d));
  EXPECT_FALSE(plat::ClickTrayIcon(w, kIconId, WM_LBUTTONDBLCLK));
  EXPECT_TRUE(posted(w).empty());
  d.uVersion = 7;
  EXPECT_FALSE(Shell_NotifyIconA(NIM_SETVERSION, &d)) << "no such version";
}

// What a display backend is told, in order.
class RecordingDisplay : public plat::TrayDisplay {
 public:
  void iconAdded(const plat::TrayIconInfo& i) override { events.push_back("add " + i.tip); }
  void iconChanged(const plat::TrayIconInfo& i) override { events.push_back("change " + i.tip); }
  // Removal hands over only the window and the id, so the log shows the id where the other entries
  // show the tip.
  void iconRemoved(HWND, UINT id) override { events.push_back("remove " + std::to_string(id)); }
  void trayRestarted() override { events.push_back("restart"); }
  std::vector<std::string> events;
};

TEST_F(NotifyIconTest, DisplayHearsEveryChange) {
  RecordingDisplay display;
  plat::SetTrayDisplay(&display);
  HWND w = makeWindow("controller");
  NOTIFYICONDATAA d = Record(w, NIF_TIP, "one", nullptr);
  Shell_NotifyIconA(NIM_ADD, &d);
  Shell_NotifyIconA(NIM_ADD, &d);  // refused: not shown twice
  std::snprintf(d.szTip, sizeof d.szTip, "two");
  Shell_NotifyIconA(NIM_MODIFY, &d);
  // The same record again, as a status tick sets it: nothing to show. A new icon handle, or a
  // balloon, is shown every time.
  EXPECT_TRUE(Shell_NotifyIconA(NIM_MODIFY, &d));
  d.uFlags = NIF_ICON;
  d.hIcon = FakeIcon(132);
  Shell_NotifyIconA(NIM_MODIFY, &d);
  Shell_NotifyIconA(NIM_MODIFY, &d);
  d.uFlags = NIF_INFO;
  std::snprintf(d.szInfo, sizeof d.szInfo, "hello");
  Shell_NotifyIconA(NIM_MODIFY, &d);
  Shell_NotifyIconA(NIM_MODIFY, &d);
  // The buffer still holds "two", so adding the icon again after the delete is logged as "add
  // two".
  d.uFlags = NIF_TIP;
  Shell_NotifyIconA(NIM_DELETE, &d);
  Shell_NotifyIconA(NIM_ADD, &d);
  plat::RestartTray();
  // The tray was given the address of a local, so it is taken back before display goes out of
  // scope.
  plat::SetTrayDisplay(nullptr);
  posted(w);
  // Four changes are expected: one for the new tip, one for the new icon handle and two for the
  // balloon sent twice. The refused second add and the repeated tip leave no entry.
  EXPECT_EQ(display.events, (std::vector<std::string>{"add one", "change two", "change two", "change two",
                                                      "change two", "remove 131", "add two", "restart"}));
}

}  // namespace
