// The owner-drawn button: setter answers, colour shifting, the radio group it keeps itself,
// the image a check box shows, and the drop-down menu's notify and closing guard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/CButtonST.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "tests/controls/ControlsFixture.h"

namespace {

using controlstest::CHostWnd;
using controlstest::ControlsTest;

class ProbeButton : public CButtonST {
 public:
  using CButtonST::ImageIndexFor;
  using CButtonST::ShrinkToFit;
  BOOL Pressed() const { return m_bIsPressed; }
  void SetHover(BOOL on) { m_bMouseOnButton = on; }
  COLORREF Color(BYTE i) const {
    COLORREF c = 0;
    GetStateColor(i, &c);
    return c;
  }
};

class ButtonTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
  }
  void TearDown() override {
    if (host.m_hWnd) host.DestroyWindow();
    ControlsTest::TearDown();
  }
  CHostWnd host;
};

TEST_F(ButtonTest, SettersAnswerWithTheirCodes) {
  ProbeButton b;
  ASSERT_TRUE(b.Create("Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 80, 24), &host, 100));
  EXPECT_EQ(b.SetImageAlignment(2), 0u);
  EXPECT_EQ(b.SetImageAlignment(4), 4u);
  EXPECT_EQ(b.GetImageAlignment(), 2);
  EXPECT_EQ(b.SetStateColor(5, RGB(1, 2, 3)), 0u);
  EXPECT_EQ(b.SetStateColor(6, RGB(1, 2, 3)), 3u);
  EXPECT_EQ(b.ShiftStateColor(6, 10), 3u);
  EXPECT_EQ(b.ShiftStateColor(0, 256), 5u);
  EXPECT_EQ(b.ShiftStateColor(0, -256), 5u);
  COLORREF c = 0;
  EXPECT_EQ(b.GetStateColor(9, &c), 3u);
  EXPECT_EQ(b.SetPressedShift(2), 6u);
  EXPECT_EQ(b.SetPressedShift(1), 0u);
  EXPECT_EQ(b.EnableFlatBorder(FALSE), 0u);
  EXPECT_EQ(b.SetMenuNotify(host.m_hWnd, WM_USER + 5, 7), 0u);
  EXPECT_EQ(b.SetIconResources(65000), 1u);  // no such icon
  EXPECT_EQ(b.AttachDropMenu(65001, host.m_hWnd, 1, 0, 16, 16, 0xFF00FF), 1u);
  EXPECT_EQ(b.SetCursorResource(65002), 1u);
  EXPECT_EQ(b.RefreshBackground(nullptr), 5u);
  // A push button ignores the check state.
  EXPECT_EQ(b.SetCheckState(1), 0u);
  EXPECT_EQ(b.GetCheckState(), 0);
  b.DestroyWindow();
}

struct ShiftCase {
  COLORREF start;
  short offset;
  COLORREF result;
};

// A caption too long for its button is drawn on one line in the largest smaller font that
// holds it, or in the smallest allowed when none does: the answer of trying every height from
// the font's own downwards, whatever the caption, the room and the sign of the font's height.
TEST_F(ButtonTest, ACaptionTooLongGetsTheLargestSmallerFontThatHoldsIt) {
  controlstest::MemorySurface surface(400, 100);
  CDC dc;
  dc.Attach(surface.dc());
  auto heightOf = [](HFONT f) {
    LOGFONTA lf{};
    ::GetObjectA(f, sizeof lf, &lf);
    return lf.lfHeight;
  };
  // Every height tried, from the largest down: what a search must agree with.
  auto reference = [&](LOGFONTA lf, LPCSTR text, const CRect& room, CRect* line) {
    const int sign = lf.lfHeight < 0 ? -1 : 1;
    for (int h = std::abs(lf.lfHeight) - 1; h >= 9; --h) {
      lf.lfHeight = sign * h;
      HFONT f = ::CreateFontIndirectA(&lf);
      HGDIOBJ old = ::SelectObject(dc.m_hDC, f);
      *line = room;
      dc.DrawText(text, -1, line, DT_CENTER | DT_SINGLELINE | DT_CALCRECT);
      ::SelectObject(dc.m_hDC, old);
      ::DeleteObject(f);
      if ((line->Width() <= room.Width() && line->Height() <= room.Height()) || h == 9) return sign * h;
    }
    return 0;
  };
  struct Case {
    int fontHeight;
    const char* text;
    int width, height;
  };
  const Case cases[] = {
      {-19, "Rescan", 40, 30},                           // a little too long
      {-19, "Add to Profile", 50, 30},                   // much too long
      {-19, "Connect", 20, 30},                          // too long even in the smallest font
      {19, "Activate the profile", 90, 30},              // a cell height, not an em
      {-19, "WPS", 60, 12},                              // wide enough, too low
      {-12, "More", 10, 30},                             // just above the smallest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LOGFONTA lf{};
    lf.lfHeight = c.fontHeight;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT own = ::CreateFontIndirectA(&lf);
    HGDIOBJ before = ::SelectObject(dc.m_hDC, own);
    const CRect room(0, 0, c.width, c.height);
    CRect measured = room;
    dc.DrawText(c.text, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    UINT format = DT_CENTER | DT_WORDBREAK;
    const HFONT shrunk = ProbeButton::ShrinkToFit(&dc, c.text, room, measured, &format);
    ASSERT_NE(shrunk, nullptr);
    CRect expectedLine;
    EXPECT_EQ(heightOf(shrunk), reference(lf, c.text, room, &expectedLine));
    EXPECT_EQ(measured, expectedLine);
    EXPECT_EQ(format, static_cast<UINT>(DT_CENTER | DT_SINGLELINE));
    ::DeleteObject(shrunk);
    ::SelectObject(dc.m_hDC, before);
    ::DeleteObject(own);
  }
  // A caption that fits keeps its font.
  HFONT own = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ before = ::SelectObject(dc.m_hDC, own);
  CRect room(0, 0, 200, 40), measured(0, 0, 30, 12);
  UINT format = DT_CENTER | DT_WORDBREAK;
  EXPECT_EQ(ProbeButton::ShrinkToFit(&dc, "OK", room, measured, &format), nullptr);
  EXPECT_EQ(format, static_cast<UINT>(DT_CENTER | DT_WORDBREAK));
  ::SelectObject(dc.m_hDC, before);
  ::DeleteObject(own);
  dc.Detach();
}

TEST_F(ButtonTest, ShiftStateColorMovesAllChannelsByTheSmallestAllowedShift) {
  const ShiftCase cases[] = {
      {RGB(240, 100, 100), 30, RGB(255, 115, 115)},
      {RGB(10, 100, 200), -30, RGB(0, 90, 190)},
      {RGB(100, 100, 100), 0, RGB(100, 100, 100)},
      {RGB(255, 0, 0), 40, RGB(255, 0, 0)},
      {RGB(20, 30, 40), -255, RGB(0, 10, 20)},
  };
  for (const ShiftCase& c : cases) {
    ProbeButton b;
    b.SetStateColor(0, c.start, FALSE);
    EXPECT_EQ(b.ShiftStateColor(0, c.offset, FALSE), 0u);
    EXPECT_EQ(b.Color(0), c.result) << std::hex << c.start << " " << std::dec << c.offset;
  }
}

// What a click does follows the kind the button was subclassed as: a check box toggles, a
// radio button checks itself and unchecks its group, a push button does neither. The dialog
// code tells a radio button and a default button from the rest.
enum class Click { Toggles, WalksTheGroup, Nothing };

struct KindCase {
  const char* name;
  DWORD style;
  Click click;
  UINT dialogCode;  // the button bits of WM_GETDLGCODE
};

const KindCase kKinds[] = {
    {"PushButton", BS_PUSHBUTTON, Click::Nothing, DLGC_UNDEFPUSHBUTTON},
    {"DefaultPushButton", BS_DEFPUSHBUTTON, Click::Nothing, DLGC_DEFPUSHBUTTON},
    {"CheckBox", BS_CHECKBOX, Click::Toggles, DLGC_UNDEFPUSHBUTTON},
    {"AutoCheckBox", BS_AUTOCHECKBOX, Click::Toggles, DLGC_UNDEFPUSHBUTTON},
    {"RadioButton", BS_RADIOBUTTON, Click::WalksTheGroup, DLGC_RADIOBUTTON},
    {"AutoRadioButton", BS_AUTORADIOBUTTON, Click::WalksTheGroup, DLGC_RADIOBUTTON},
};

class ButtonKindTest : public ButtonTest, public testing::WithParamInterface<KindCase> {};

TEST_P(ButtonKindTest, AClickDoesWhatTheKindDoes) {
  const KindCase& k = GetParam();
  ProbeButton b;
  ProbeButton neighbour;  // a checked radio button of the same group
  ASSERT_TRUE(b.Create("x", WS_CHILD | WS_VISIBLE | WS_GROUP | k.style, CRect(0, 0, 50, 20), &host, 200));
  ASSERT_TRUE(neighbour.Create("y", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 20, 50, 40), &host, 201));
  neighbour.SetCheckState(1);
  EXPECT_EQ(b.GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_OWNERDRAW));
  const UINT buttonBits = DLGC_RADIOBUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON;
  EXPECT_EQ(static_cast<UINT>(b.SendMessage(WM_GETDLGCODE)) & buttonBits, k.dialogCode);

  b.SendMessage(BM_CLICK);
  const int afterOne = static_cast<int>(b.SendMessage(BM_GETCHECK));
  const int neighbourAfter = neighbour.GetCheckState();
  b.SendMessage(BM_CLICK);
  const int afterTwo = static_cast<int>(b.SendMessage(BM_GETCHECK));
  switch (k.click) {
    case Click::Toggles:
      EXPECT_EQ(afterOne, 1);
      EXPECT_EQ(afterTwo, 0);
      EXPECT_EQ(neighbourAfter, 1) << "a check box leaves the group alone";
      break;
    case Click::WalksTheGroup:
      EXPECT_EQ(afterOne, 1);
      EXPECT_EQ(afterTwo, 1) << "a second click keeps it checked";
      EXPECT_EQ(neighbourAfter, 0);
      break;
    case Click::Nothing:
      EXPECT_EQ(afterOne, 0);
      EXPECT_EQ(afterTwo, 0);
      EXPECT_EQ(neighbourAfter, 1);
      break;
  }
  neighbour.DestroyWindow();
  b.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Kinds, ButtonKindTest, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, RadioGroupWalkUnchecksTheOthersAndKeepsTheClickedOne) {
  ProbeButton r[4];
  ASSERT_TRUE(r[0].Create("A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_RADIOBUTTON, CRect(0, 0, 60, 20), &host, 301));
  ASSERT_TRUE(r[1].Create("B", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 20, 60, 40), &host, 302));
  ASSERT_TRUE(r[2].Create("C", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 40, 60, 60), &host, 303));
  // The next group starts here and is not touched.
  ASSERT_TRUE(r[3].Create("D", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_RADIOBUTTON, CRect(0, 60, 60, 80), &host, 304));
  r[0].SetCheckState(1);
  r[2].SetCheckState(1);
  r[3].SetCheckState(1);
  r[1].SendMessage(BM_CLICK);
  EXPECT_EQ(r[0].GetCheckState(), 0);
  EXPECT_EQ(r[1].GetCheckState(), 1);
  EXPECT_EQ(r[2].GetCheckState(), 0);
  EXPECT_EQ(r[3].GetCheckState(), 1);
  r[1].SendMessage(BM_CLICK);
  EXPECT_EQ(r[1].GetCheckState(), 1);
  // The group walk passes over a disabled button, so a disabled checked radio stays checked.
  r[0].SetCheckState(1);
  r[0].EnableWindow(FALSE);
  r[2].SendMessage(BM_CLICK);
  EXPECT_EQ(r[2].GetCheckState(), 1);
  EXPECT_EQ(r[1].GetCheckState(), 0);
  EXPECT_EQ(r[0].GetCheckState(), 1);
  EXPECT_EQ(r[1].SendMessage(BM_GETCHECK), 0);
  EXPECT_EQ(r[2].SendMessage(BM_GETCHECK), 1);
  for (auto& b : r) b.DestroyWindow();
}

// A hidden button is passed over by the group walk, so a walk from it never comes back to it:
// it still ends after one round of the group.
TEST_F(ButtonTest, RadioGroupWalkFromAHiddenButtonEndsAfterOneRound) {
  ProbeButton r[3];
  ASSERT_TRUE(r[0].Create("A", WS_CHILD | WS_VISIBLE | WS_GROUP | BS_RADIOBUTTON, CRect(0, 0, 60, 20), &host, 311));
  ASSERT_TRUE(r[1].Create("B", WS_CHILD | BS_RADIOBUTTON, CRect(0, 20, 60, 40), &host, 312));
  ASSERT_TRUE(r[2].Create("C", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, CRect(0, 40, 60, 60), &host, 313));
  r[0].SetCheckState(1);
  r[2].SetCheckState(1);
  r[1].SendMessage(BM_CLICK);
  EXPECT_EQ(r[1].GetCheckState(), 1);
  EXPECT_EQ(r[0].GetCheckState(), 0);
  EXPECT_EQ(r[2].GetCheckState(), 0);
  for (auto& b : r) b.DestroyWindow();
}

TEST_F(ButtonTest, CheckBoxTogglesDrawsPressedAndPicksItsImage) {
  ProbeButton c;
  ASSERT_TRUE(c.Create("Check", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, 90, 20), &host, 400));
  c.SendMessage(BM_CLICK);
  EXPECT_EQ(c.GetCheckState(), 1);
  controlstest::MemorySurface surface(90, 20);
  DRAWITEMSTRUCT dis{ODT_BUTTON, 400, 0, ODA_DRAWENTIRE, 0, c.m_hWnd, surface.dc(), {0, 0, 90, 20}, 0};
  c.DrawItem(&dis);
  EXPECT_TRUE(c.Pressed());
  // Checked (pressed): image 0; unchecked and not hovered: image 1; hovered: image 0.
  EXPECT_EQ(c.ImageIndexFor(TRUE, true), 0);
  EXPECT_EQ(c.ImageIndexFor(FALSE, true), 1);
  c.SetHover(TRUE);
  EXPECT_EQ(c.ImageIndexFor(FALSE, true), 0);
  EXPECT_EQ(c.ImageIndexFor(FALSE, false), 0);
  c.SendMessage(BM_CLICK);
  EXPECT_EQ(c.GetCheckState(), 0);
  c.DrawItem(&dis);
  EXPECT_FALSE(c.Pressed());
  c.DestroyWindow();
}

TEST_F(ButtonTest, PushButtonImageFollowsHover) {
  ProbeButton p;
  ASSERT_TRUE(p.Create("Push", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 90, 20), &host, 401));
  EXPECT_EQ(p.ImageIndexFor(FALSE, true), 1);
  p.SetHover(TRUE);
  EXPECT_EQ(p.ImageIndexFor(FALSE, true), 0);
  p.DestroyWindow();
}

}  // namespace

namespace {

class ButtonHoverTest : public ButtonTest {};

// The hover sound plays as the pointer comes onto a flat button, not again while it stays;
// staying re-applies the stored tooltip text. A click plays the click sound.
TEST_F(ButtonHoverTest, HoverSoundPlaysOnceAndStayingReappliesTheTooltip) {
  ProbeButton b;
  ASSERT_TRUE(b.Create("Scan", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 110, 40), &host, 420));
  b.SetFlatLook(TRUE, FALSE);
  b.SetTrackInactive(TRUE);
  HMODULE module = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x400000));
  ASSERT_EQ(b.SetSoundResource(MAKEINTRESOURCE(901), module, FALSE, FALSE), 0u);
  ASSERT_EQ(b.SetSoundResource("C:\\sounds\\click.wav", nullptr, TRUE, TRUE), 0u);
  b.m_strTooltip = "Scan again";
  plat::ClearSoundLog();
  POINT screen{20, 15};
  b.ClientToScreen(&screen);
  plat::InjectMouseMove(screen.x, screen.y);  // where WindowFromPoint finds the button
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 15));
  auto sounds = plat::SoundLog();
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sound, "#901");
  EXPECT_EQ(sounds[0].module, module);
  EXPECT_EQ(sounds[0].flags, static_cast<DWORD>(SND_RESOURCE | SND_NODEFAULT | SND_NOWAIT));
  EXPECT_EQ(b.GetTooltip() ? b.GetTooltip()->GetToolCount() : 0, 0);
  b.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(25, 16));
  EXPECT_EQ(plat::SoundLog().size(), 1u);
  ASSERT_NE(b.GetTooltip(), nullptr);
  EXPECT_EQ(b.GetTooltip()->GetToolCount(), 1);
  char text[32] = "";
  TOOLINFOA ti{};
  ti.cbSize = sizeof ti;
  ti.hwnd = b.m_hWnd;
  ti.uId = 1;
  ti.lpszText = text;
  b.GetTooltip()->SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
  EXPECT_STREQ(text, "Scan again");
  b.SendMessage(BM_CLICK);
  sounds = plat::SoundLog();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[1].sound, "C:\\sounds\\click.wav");
  EXPECT_EQ(sounds[1].flags, static_cast<DWORD>(SND_FILENAME | SND_NODEFAULT | SND_NOWAIT | SND_ASYNC));
  // Cleared sounds play nothing.
  b.SetSoundResource(nullptr, nullptr, TRUE);
  b.SendMessage(BM_CLICK);
  EXPECT_EQ(plat::SoundLog().size(), 2u);
  b.DestroyWindow();
}

}  // namespace
