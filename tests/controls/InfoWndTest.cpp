// The hint window: where it goes, how long it stays, and that it never replaces itself.
#include <gtest/gtest.h>

#include "controls/CInfoWnd.h"
#include "tests/controls/ControlsFixture.h"

namespace {

class InfoWndTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(20, 60, 220, 80), &host, 950));
    edit.SetFocus();
  }
  void TearDown() override {
    edit.DestroyWindow();
    host.DestroyWindow();
    ControlsTest::TearDown();
  }
  // Lets the virtual clock run and the thread see its timers.
  void Wait(sim::Millis ms) {
    sim::Clock::get().sleep(ms);  // the test thread owns the windows: it sleeps, time moves
    Pump();
  }
  controlstest::CHostWnd host;
  CEdit edit;
};

TEST_F(InfoWndTest, ShowsAboveTheControlWithoutFocusAndHidesAfterFourSeconds) {
  CInfoWnd hint(0x8181FF);
  ASSERT_TRUE(hint.Create(&host));
  ASSERT_TRUE(hint.ShowInfo(&edit, "Invaild Pin Code"));
  EXPECT_TRUE(hint.IsWindowVisible());
  EXPECT_EQ(::GetFocus(), edit.m_hWnd);
  EXPECT_EQ(std::string(hint.GetText().GetString()), " Invaild Pin Code ");
  CRect control;
  edit.GetWindowRect(&control);
  const CRect text = hint.GetTextRect();
  EXPECT_EQ(text.left, control.left);
  EXPECT_EQ(text.bottom, control.top - 2);
  EXPECT_GT(text.Width(), 2);
  CRect window;
  hint.GetWindowRect(&window);
  EXPECT_EQ(window.left, text.left - 3);
  EXPECT_EQ(window.top, text.top - 1);
  EXPECT_EQ(window.Width(), text.Width() + 3);
  EXPECT_EQ(window.Height(), text.Height());

  // A second hint while the first is up is refused.
  EXPECT_FALSE(hint.ShowInfo(&edit, "Another"));
  EXPECT_EQ(std::string(hint.GetText().GetString()), " Invaild Pin Code ");
  Wait(3900);
  EXPECT_TRUE(hint.IsWindowVisible());
  Wait(200);
  EXPECT_FALSE(hint.IsWindowVisible());
  EXPECT_TRUE(hint.ShowInfo(&edit, "Another"));
  hint.SendMessage(WM_LBUTTONUP);
  EXPECT_FALSE(hint.IsWindowVisible());
}

TEST_F(InfoWndTest, TheClassIsRegisteredOnceForEveryHint) {
  CInfoWnd first(0x8181FF);
  CInfoWnd second(0x00FF00);
  ::SetLastError(0);
  EXPECT_TRUE(first.Create(&host));
  EXPECT_TRUE(second.Create(&host));
  WNDCLASSA wc{};
  EXPECT_TRUE(::GetClassInfoA(nullptr, CInfoWnd::kClassName, &wc));
  EXPECT_EQ(wc.style & CS_SAVEBITS, static_cast<UINT>(CS_SAVEBITS));
}

TEST_F(InfoWndTest, NoFocusNoHint) {
  CInfoWnd hint(0x8181FF);
  ASSERT_TRUE(hint.Create(&host));
  ::SetFocus(nullptr);
  EXPECT_FALSE(hint.ShowInfo(&edit, "x"));
  CInfoWnd unmade(0x8181FF);
  EXPECT_FALSE(unmade.ShowInfo(&edit, "x"));
}

}  // namespace
