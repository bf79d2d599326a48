// Buttons: check states per kind, the automatic radio group walk, BM_CLICK, owner draw, and
// the pixels of a checked box and a pressed push button.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

class ButtonTest : public ParentedControlTest {
 protected:
  HWND button(DWORD style, int id, const char* text = "Option", RECT r = {10, 10, 150, 34}) {
    return CreateChild(parent_, "BUTTON", text, style, id, r);
  }
};

struct ClickCase {
  DWORD style;
  std::vector<UINT> checksAfterClicks;  // BM_GETCHECK after each BM_CLICK
};

TEST_F(ButtonTest, ClickWalksTheCheckStatesOfEachKind) {
  const ClickCase cases[] = {
      {BS_PUSHBUTTON, {BST_UNCHECKED, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},  // not automatic: the parent checks it
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED}},
  };
  int id = 100;
  for (const ClickCase& c : cases) {
    HWND b = button(c.style, ++id);
    for (UINT expect : c.checksAfterClicks) {
      SendMessageA(b, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(expect)) << c.style;
    }
    auto codes = Log().codes(WM_COMMAND);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(BN_CLICKED)),
              static_cast<long>(c.checksAfterClicks.size()));
    // BM_SETCHECK clamps to what the kind holds: a check box has no third state.
    SendMessageA(b, BM_SETCHECK, BST_INDETERMINATE, 0);
    LRESULT expectMax = c.style == BS_AUTO3STATE ? BST_INDETERMINATE
                        : c.style == BS_PUSHBUTTON ? BST_UNCHECKED : BST_CHECKED;
    EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), expectMax) << c.style;
    DestroyWindow(b);
  }
  // A disabled button ignores BM_CLICK.
  HWND off = button(BS_AUTOCHECKBOX | WS_DISABLED, 120);
  SendMessageA(off, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessageA(off, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_TRUE(Log().codes(WM_COMMAND).empty());
}

TEST_F(ButtonTest, AutoRadioUnchecksItsGroupButLeavesDisabledAndOtherGroups) {
  HWND a = button(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, "A", {10, 10, 100, 30});
  HWND b = button(BS_AUTORADIOBUTTON, 2, "B", {10, 40, 100, 60});
  HWND c = button(BS_AUTORADIOBUTTON | WS_DISABLED, 3, "C", {10, 70, 100, 90});
  HWND d = button(BS_AUTORADIOBUTTON | WS_GROUP, 4, "D", {10, 100, 100, 120});
  SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(d, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(a, BM_CLICK, 0, 0);
  SendMessageA(b, BM_CLICK, 0, 0);
  // The walk goes over the group's enabled members only, as the platform's does: the
  // disabled one keeps its check; the next group is untouched.
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(d, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The checked radio is the group's tab stop.
  EXPECT_TRUE(GetWindowLongA(b, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongA(a, GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(SendMessageA(a, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_RADIOBUTTON);
}

TEST_F(ButtonTest, StateAndStyleMessages) {
  HWND b = button(BS_PUSHBUTTON, 7);
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  SendMessageA(b, BM_SETSTATE, FALSE, 0);
  EXPECT_FALSE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLongA(b, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // Mouse: down pushes, up inside clicks, up outside does not.
  SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
  EXPECT_TRUE(Log().codes(WM_COMMAND).empty());
  SendMessageA(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageA(b, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Log().codes(WM_COMMAND), std::vector<UINT>{BN_CLICKED});
}

TEST_F(ButtonTest, OwnerDrawButtonAsksTheParentWithItsState) {
  HWND b = button(BS_OWNERDRAW, 9);
  Log().take();
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  UpdateWindow(b);
  auto entries = Log().take();
  ASSERT_FALSE(entries.empty());
  const auto& e = entries.back();
  EXPECT_EQ(e.msg, static_cast<UINT>(WM_DRAWITEM));
  EXPECT_EQ(e.code, static_cast<UINT>(ODT_BUTTON));
  EXPECT_TRUE(static_cast<UINT>(e.item) & ODS_SELECTED);
}

TEST_F(ButtonTest, PaintsACheckedBoxAndAPressedButton) {
  HWND box = button(BS_AUTOCHECKBOX, 11, "Check", {10, 10, 150, 30});
  // The glyph box is 13 px at the left, centred: its middle is (6, 10).
  EXPECT_TRUE(Near(PixelAt(box, 6, 10), GetSysColor(COLOR_WINDOW)));
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_TRUE(Near(PixelAt(box, 6, 10), GetSysColor(COLOR_WINDOWTEXT)));
  // Outside the glyph, the parent's background.
  EXPECT_TRUE(Near(PixelAt(box, 135, 2), GetSysColor(COLOR_BTNFACE)));

  HWND push = button(BS_PUSHBUTTON, 12, "Push", {10, 40, 110, 65});
  const COLORREF raised = PixelAt(push, 1, 1);
  SendMessageA(push, BM_SETSTATE, TRUE, 0);
  const COLORREF sunken = PixelAt(push, 1, 1);
  EXPECT_TRUE(Near(raised, GetSysColor(COLOR_3DHILIGHT)));
  EXPECT_TRUE(Near(sunken, GetSysColor(COLOR_3DDKSHADOW)));
}

TEST_F(ButtonTest, ParentBrushColoursTheCheckBoxBackground) {
  HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
  Log().hook = [green](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_CTLCOLORSTATIC) return false;
    *r = reinterpret_cast<LRESULT>(green);
    return true;
  };
  HWND box = button(BS_AUTOCHECKBOX, 13, "Check", {10, 10, 150, 30});
  EXPECT_TRUE(Near(PixelAt(box, 135, 2), RGB(0, 200, 0)));
  Log().hook = nullptr;
  DeleteObject(green);
}

TEST_F(ButtonTest, StaticTextAlignsAndPaintsFramesOnTheParentBrush) {
  HWND right = CreateChild(parent_, "STATIC", "R", SS_RIGHT, 20, {10, 10, 110, 30});
  HWND black = CreateChild(parent_, "STATIC", "", SS_BLACKRECT, 21, {10, 40, 30, 60});
  EXPECT_TRUE(Near(PixelAt(black, 5, 5), GetSysColor(COLOR_WINDOWFRAME)));
  // Right-aligned text leaves the left of the control to the background.
  EXPECT_TRUE(Near(PixelAt(right, 2, 8), GetSysColor(COLOR_BTNFACE)));
  plat::RgbaImage image = plat::CaptureClient(right);
  bool inkAtRight = false;
  for (int x = 85; x < 100; ++x) {
    for (int y = 0; y < 20; ++y) inkAtRight = inkAtRight || !Near(image.pixel(x, y), GetSysColor(COLOR_BTNFACE), 60);
  }
  EXPECT_TRUE(inkAtRight);
}

}  // namespace
}  // namespace ctltest
