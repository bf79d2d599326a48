// The filtered edit: which keystrokes each mask lets through, and the number range kept in
// step with a linked slider.
#include <gtest/gtest.h>

#include "controls/CLinkSlider.h"
#include "controls/CSmartEdit.h"
#include "tests/controls/ControlsFixture.h"

namespace {

// One row per mask. Both strings are walked up to their NUL, so an empty string means that nothing
// is tried on that side.
struct KeyCase {
  WORD mask;
  const char* accepted;
  const char* refused;
};

// Rows pair up: 0x01 refuses '-', while 0x11, which adds bit 0x10, accepts it. The codes \x16 and
// \x03 are what Ctrl+V and Ctrl+C send as characters, so a digits-only edit still has to let them
// through.
TEST(SmartEditClasses, MasksAcceptTheirCharacterClasses) {
  const KeyCase cases[] = {
      {0x40, "0123456789abcdefABCDEF", "g-.xZ_ "},
      {0x01, "0123456789\b\x16\x03", "aZ-._"},
      {0x11, "0123456789-", "a.e_"},
      {0x04, "0123456789eE-.", "fa_"},
      {0x02, "azAZeE", "09-._"},
      {0x20, "_", "a0-"},
      {0x08, "_ !@#", "a0"},
      {0xFFFF, "a0-._ ~", ""},
  };
  for (const KeyCase& c : cases) {
    CSmartEdit edit;
    edit.SetAcceptMask(c.mask);
    for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(edit.Accepts(*p)) << std::hex << c.mask << " '" << *p << "'";
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(edit.Accepts(*p)) << std::hex << c.mask << " '" << *p << "'";
  }
}

class SmartEditTest : public controlstest::ControlsTest {
 protected:
  // The host comes first because both edits are its children. The beep log is emptied last, so a
  // test counts only its own beeps.
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 40, 110, 60), &host, 900));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(10, 80, 110, 100), &host, 902));
    plat::ClearBeepLog();
  }
  void TearDown() override {
    edit.DestroyWindow();
    other.DestroyWindow();
    host.DestroyWindow();
    ControlsTest::TearDown();
  }
  std::string Text() {
    CString t;
    edit.GetWindowText(t);
    return t.GetString();
  }
  // The cast keeps a character above 0x7F from being sign-extended into the WPARAM.
  void Type(const char* keys) {
    for (const char* p = keys; *p; ++p) edit.SendMessage(WM_CHAR, static_cast<unsigned char>(*p), 1);
  }
  controlstest::CHostWnd host;
  CSmartEdit edit;
  // Takes the focus, so that the edit under test loses it.
  CEdit other;
};

TEST_F(SmartEditTest, RefusedKeystrokesBeepAndAreDropped) {
  edit.SetAcceptMask(0x40);
  edit.SetFocus();
  Type("0aFg-.9");
  EXPECT_EQ(Text(), "0aF9");
  // Seven keys were sent and three refused: 'g', '-' and '.'.
  EXPECT_EQ(plat::BeepLog().size(), 3u);
  for (UINT beep : plat::BeepLog()) EXPECT_EQ(beep, 0xFFFFFFFFu);
  // Text put in without keystrokes (a paste, the host's own text) is not filtered.
  edit.ReplaceSel("xyz");
  EXPECT_EQ(Text(), "0aF9xyz");
  EXPECT_EQ(plat::BeepLog().size(), 3u);
}

TEST_F(SmartEditTest, LeavingTheEditClampsToTheRangeAndMovesTheThumb) {
  // A trackbar of the dialog that no one has made a linked slider yet.
  HWND plain = ::CreateWindowExA(0, "msctls_trackbar32", "", WS_CHILD | WS_VISIBLE, 120, 40, 180, 20,
                                 host.m_hWnd, reinterpret_cast<HMENU>(901), nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  // The trackbar is named by parent and control ID. The link has to hold both ways, from the edit
  // to the slider and back.
  edit.LinkSlider(&host, 901);
  CLinkSlider* slider = edit.GetLinkedSlider();
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetLinkedEdit(), &edit);
  EXPECT_TRUE(edit.SetNumberRange(0, 2347, 32, 256));
  // A range that starts at 0 needs no minus sign, so the mask is digits only.
  EXPECT_EQ(edit.GetAcceptMask(), 0x01);
  EXPECT_TRUE(edit.SetNumber(2347));
  EXPECT_FALSE(edit.SetNumber(-1));
  EXPECT_EQ(Text(), "2347");

  // Text set from code may exceed the range. It is corrected when the focus leaves: 5000 becomes
  // 2347, the slider follows, and one beep sounds.
  edit.SetWindowText("5000");
  edit.SetFocus();
  other.SetFocus();
  EXPECT_EQ(Text(), "2347");
  EXPECT_EQ(slider->GetLastPos(), 2347);
  EXPECT_EQ(plat::BeepLog().size(), 1u);

  // Empty text counts as 0.
  edit.SetWindowText("");
  edit.SetFocus();
  other.SetFocus();
  EXPECT_EQ(slider->GetLastPos(), 0);
  EXPECT_EQ(plat::BeepLog().size(), 1u);  // 0 is in range

  // Dragging the thumb shows each position; Home and End (codes 6, 7) change nothing.
  slider->HScroll(TB_THUMBTRACK, 1200);
  EXPECT_EQ(Text(), "1200");
  slider->HScroll(TB_THUMBTRACK, 1300);
  EXPECT_EQ(Text(), "1300");
  slider->HScroll(TB_TOP, 0);
  slider->HScroll(TB_BOTTOM, 0);
  EXPECT_EQ(Text(), "1300");
  // The edit already shows 1300.
  EXPECT_FALSE(edit.SetValueText(1300));
  ::DestroyWindow(plain);
}

TEST_F(SmartEditTest, SignedRangeAcceptsTheMinusSign) {
  // The lower bound of -10 is what adds bit 0x10 to the mask.
  EXPECT_TRUE(edit.SetNumberRange(-10, 10, 1, 5));
  EXPECT_EQ(edit.GetAcceptMask(), 0x11);
  EXPECT_FALSE(edit.SyncSlider(1, 5));  // no slider
}

}  // namespace
