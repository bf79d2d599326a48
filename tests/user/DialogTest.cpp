// Dialogs from templates: dialog units from the font metrics, WM_INITDIALOG, keyboard
// navigation (Tab, arrows in groups, Enter and Escape) and nested control parents.
#include "UiThread.h"
#include "UserTestSupport.h"
#include "platform/gdi/WinGdi.h"
#include "tests/support/CaseName.h"

namespace usertest {
namespace {

// Builds dialogs from in-memory templates on a separate UI thread and checks their layout, focus,
// keyboard handling and item helpers. Most tests open the settings dialog modally: the UI thread
// stays inside the dialog's own loop while the test thread finds the window, injects keys and runs
// the virtual clock until idle. Anything that depends on the owning thread, such as the focus, is
// asked through a job on that thread. The dialog procedure records what it receives in a shared
// global, which the fixture resets before each test. A modal result is written only once the
// dialog has ended.
constexpr int kEdit = 101, kStatic = 102, kDisabled = 103, kRadio1 = 104, kRadio2 = 105,
              kRadio3 = 106, kApply = 107;

// Coordinates and sizes are dialog units, not pixels. WS_CHILD and WS_VISIBLE are added here, so
// callers pass only the styles that set a control apart.
res::DialogItem Item(int id, const char* cls, const char* text, DWORD style, short x, short y,
                     short cx, short cy) {
  res::DialogItem i;
  i.id = id;
  i.className = cls;
  i.text = text;
  i.style = WS_CHILD | WS_VISIBLE | style;
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  return i;
}

// The order of the items is the tab order, and the tests rely on it. WS_GROUP on the first radio
// button opens the arrow-key group and WS_GROUP on OK closes it, so the group is exactly A, B and
// C. Only A of the three is a tab stop.
res::DialogTemplate SettingsDialog() {
  res::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 120;
  t.caption = "Settings";
  t.fontFace = "Test Face";
  t.pointSize = 8;
  t.items = {
      Item(kStatic, "STATIC", "Name:", SS_LEFT, 7, 7, 40, 8),
      Item(kEdit, "EDIT", "", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 50, 7, 100, 12),
      Item(kDisabled, "EDIT", "", WS_TABSTOP | WS_DISABLED, 50, 22, 100, 12),
      Item(kRadio1, "BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 40, 40, 10),
      Item(kRadio2, "BUTTON", "B", BS_AUTORADIOBUTTON, 7, 52, 40, 10),
      Item(kRadio3, "BUTTON", "C", BS_AUTORADIOBUTTON, 7, 64, 40, 10),
      Item(IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 40, 100, 50, 14),
      Item(IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 95, 100, 50, 14),
      Item(kApply, "BUTTON", "Apply", BS_PUSHBUTTON | WS_TABSTOP, 150, 100, 45, 14),
  };
  return t;
}

// Written on the UI thread without a lock; the tests read it after a job or the clock has let that
// thread finish its work.
struct Seen {
  LPARAM initParam = 0;
  HWND initFocusArg = nullptr;
  std::vector<int> commands;
};
Seen g_seen;

// The id passed to EndDialog becomes the return value of the modal call, which is how a key press
// turns into a result the tests can compare.
INT_PTR CALLBACK SettingsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      g_seen.initParam = lParam;
      g_seen.initFocusArg = reinterpret_cast<HWND>(wParam);
      // TRUE lets the dialog manager set the focus to the control named in wParam; FALSE would
      // mean that the procedure had set the focus itself.
      return TRUE;
    case WM_COMMAND:
      // The high word carries the notification code, so edit control notifications, whose codes
      // are not zero, stay out of the list.
      if (HIWORD(wParam) == BN_CLICKED) g_seen.commands.push_back(LOWORD(wParam));
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kApply) {
        EndDialog(dlg, LOWORD(wParam));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    g_seen = Seen{};
    // Measured metrics for the template's face: 7 x 14 pixels.
    plat::SetDialogFontMetrics([](std::string_view face, int pt, int) {
      // The fallback differs on purpose from the measured pair: if the template's face or size got
      // lost on the way, a width of 200 units would come out as 200 * 6 / 4 = 300 pixels instead
      // of 350.
      return face == "Test Face" && pt == 8 ? plat::FontMetrics{7, 14} : plat::FontMetrics{6, 13};
    });
  }
  void TearDown() override {
    plat::SetDialogFontMetrics(nullptr);
    VirtualClockTest::TearDown();
  }
  // Opens the settings dialog modally on ui; returns it.
  HWND open(UiThread& ui, INT_PTR* result) {
    // The job returns to the test while the modal call is still running, so the window can be
    // looked up right after it. Both the template and the variable behind result must outlive the
    // dialog, hence the member t_ and the pointer to the caller's variable.
    ui.run([this, result] {
      t_ = SettingsDialog();
      *result = DialogBoxIndirectParamA(nullptr, &t_, nullptr, SettingsProc, 4242);
    });
    return FindWindowA("#32770", "Settings");
  }
  HWND focus(UiThread& ui) {
    HWND f = nullptr;
    // GetFocus answers for the calling thread only, so the question has to be put on the thread
    // that owns the dialog.
    ui.run([&] { f = GetFocus(); });
    return f;
  }
  res::DialogTemplate t_;
};

TEST_F(DialogTest, DialogUnitsFollowTheFontMetrics) {
  UiThread ui;
  INT_PTR result = 0;
  HWND dlg = open(ui, &result);
  ASSERT_NE(dlg, nullptr);
  RECT client, edit, mapped{4, 8, 200, 120};
  ui.run([&] {
    GetClientRect(dlg, &client);
    HWND e = GetDlgItem(dlg, kEdit);
    GetWindowRect(e, &edit);
    // A RECT is passed as two points, which turns the screen rectangle into client coordinates of
    // the dialog, the space the template's positions refer to.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&edit), 2);
    MapDialogRect(dlg, &mapped);
  });
  // x: du * 7 / 4, y: du * 14 / 8, rounded half away from zero.
  EXPECT_EQ(client.right, 350);
  // 120 * 14 / 8 = 210; the template's size describes the client area, without caption and frame.
  EXPECT_EQ(client.bottom, 210);
  EXPECT_EQ(edit.left, 88);   // 50 * 7 / 4 = 87.5
  EXPECT_EQ(edit.top, 12);    // 7 * 14 / 8 = 12.25
  EXPECT_EQ(edit.right - edit.left, 175);
  EXPECT_EQ(edit.bottom - edit.top, 21);
  EXPECT_EQ(mapped.left, 7);
  EXPECT_EQ(mapped.top, 14);
  EXPECT_EQ(mapped.right, 350);
  EXPECT_EQ(mapped.bottom, 210);
  ui.run([&] { EndDialog(dlg, 0); });
}

// The font the dialog manager makes from the template is the dialog's: it goes when the
// dialog goes, so a program that opens and closes its windows for days piles up none.
TEST_F(DialogTest, TheTemplateFontGoesWithTheDialog) {
  // Hands the dialog manager a real font object whose lifetime can be followed. The arguments are
  // ignored because only the lifetime matters here, not the look.
  plat::SetDialogFontFactory([](std::string_view, int, int, bool) {
    LOGFONTA lf{};
    lf.lfHeight = -11;
    return CreateFontIndirectA(&lf);
  });
  UiThread ui;
  INT_PTR result = 0;
  HWND dlg = open(ui, &result);
  ASSERT_NE(dlg, nullptr);
  HFONT font = nullptr;
  ui.run([&] { font = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0)); });
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  ui.run([&] { EndDialog(dlg, 0); });
  // EndDialog only tells the modal loop to finish; the window is destroyed after control returns
  // to that loop. This empty job is one more round trip through the thread before the checks.
  ui.run([] {});
  EXPECT_FALSE(IsWindow(dlg));
  // GetObjectType returns 0 for a handle that no longer names an object.
  EXPECT_EQ(GetObjectType(font), 0u) << "the dialog's font is deleted with it";
  plat::SetDialogFontFactory(nullptr);
}

TEST_F(DialogTest, InitDialogGetsTheParamAndFocusesTheFirstTabStop) {
  UiThread ui;
  INT_PTR result = 0;
  HWND dlg = open(ui, &result);
  ASSERT_NE(dlg, nullptr);
  HWND edit = nullptr;
  ui.run([&] { edit = GetDlgItem(dlg, kEdit); });
  EXPECT_EQ(g_seen.initParam, 4242);
  // The static control comes first in the template but has no WS_TABSTOP, so the edit control is
  // the first candidate for the focus.
  EXPECT_EQ(g_seen.initFocusArg, edit);
  EXPECT_EQ(focus(ui), edit);
  ui.run([&] { EndDialog(dlg, 0); });
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStopsSkippingDisabledOnes) {
  UiThread ui;
  INT_PTR result = 0;
  HWND dlg = open(ui, &result);
  ASSERT_NE(dlg, nullptr);
  auto idOf = [&](HWND h) {
    int id = 0;
    ui.run([&] { id = GetDlgCtrlID(h); });
    return id;
  };
  std::vector<int> forward;
  // The clock runs until idle after each Tab, so the focus has moved before it is read. From the
  // edit control the walk skips the disabled edit and radios B and C, and the fifth press wraps
  // back to the start.
  for (int i = 0; i < 5; ++i) {
    plat::PressKey(VK_TAB);
    sim::Clock::get().runUntilIdle();
    forward.push_back(idOf(focus(ui)));
  }
  EXPECT_EQ(forward, (std::vector<int>{kRadio1, IDOK, IDCANCEL, kApply, kEdit}));
  // Shift stays down around the whole Tab press and is released afterwards, so the Enter below
  // arrives without it.
  plat::InjectKey(VK_SHIFT, true);
  plat::PressKey(VK_TAB);
  plat::InjectKey(VK_SHIFT, false);
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(idOf(focus(ui)), kApply);
  // A focused push button is the default; Enter clicks it.
  plat::PressKey(VK_RETURN);
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(result, kApply);
}

TEST_F(DialogTest, ArrowsMoveAndCheckWithinTheRadioGroup) {
  UiThread ui;
  INT_PTR result = 0;
  HWND dlg = open(ui, &result);
  ASSERT_NE(dlg, nullptr);
  plat::PressKey(VK_TAB);  // to radio A
  std::vector<UINT> checks;
  for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
    plat::PressKey(vk);
    sim::Clock::get().runUntilIdle();
    UINT state = 0;
    ui.run([&] {
      // One bit per button, A = 1, B = 2, C = 4, so a single number shows both which one is
      // checked and whether more than one is.
      state = IsDlgButtonChecked(dlg, kRadio1) | (IsDlgButtonChecked(dlg, kRadio2) << 1) |
              (IsDlgButtonChecked(dlg, kRadio3) << 2);
    });
    checks.push_back(state);
  }
  // B, C, wrap to A, back to C: exactly one checked each time.
  EXPECT_EQ(checks, (std::vector<UINT>{2, 4, 1, 4}));
  ui.run([&] { EndDialog(dlg, 0); });
}

struct KeyCase {
  UINT vk;
  int defId;  // DM_SETDEFID before the key, 0 for none
  INT_PTR expected;
};

// Found by GoogleTest through argument-dependent lookup, so it must stay in the namespace of
// KeyCase.
void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << (c.vk == VK_RETURN ? "Enter" : c.vk == VK_ESCAPE ? "Escape" : "key") << " default id " << c.defId;
}

class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, EnterAndEscapeEndTheDialog) {
  UiThread ui;
  INT_PTR result = 0;
  HWND dlg = open(ui, &result);
  ASSERT_NE(dlg, nullptr);
  // Moves the default from OK to another button. Enter in the edit control follows that id, while
  // Escape gives IDCANCEL whatever the default is.
  if (GetParam().defId) ui.run([&] { SendMessageA(dlg, DM_SETDEFID, GetParam().defId, 0); });
  plat::PressKey(GetParam().vk);  // the focus is in the edit control
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(result, GetParam().expected);
  EXPECT_FALSE(IsWindow(dlg));
}

INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         ::testing::Values(KeyCase{VK_RETURN, 0, IDOK}, KeyCase{VK_ESCAPE, 0, IDCANCEL},
                                           KeyCase{VK_RETURN, kApply, kApply},
                                           KeyCase{VK_ESCAPE, kApply, IDCANCEL}),
    testsupport::PrintedCaseName());

TEST_F(DialogTest, TabOrderEntersNestedControlParents) {
  UiThread ui;
  std::vector<int> order;
  ui.run([&] {
    res::DialogTemplate outer;
    outer.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    outer.cx = 200;
    outer.cy = 100;
    outer.caption = "Outer";
    outer.fontFace = "MS Shell Dlg";
    outer.items = {Item(1, "EDIT", "", WS_TABSTOP, 5, 5, 50, 12),
                   Item(2, "BUTTON", "Later", WS_TABSTOP, 5, 80, 50, 14)};
    HWND dlg = CreateDialogIndirectParamA(nullptr, &outer, nullptr, nullptr, 0);
    res::DialogTemplate inner;
    inner.style = WS_CHILD | WS_VISIBLE | DS_CONTROL | DS_SETFONT;
    inner.cx = 100;
    inner.cy = 50;
    inner.fontFace = "MS Shell Dlg";
    inner.items = {Item(11, "EDIT", "", WS_TABSTOP, 2, 2, 40, 12),
                   Item(12, "STATIC", "no stop", 0, 2, 20, 40, 8),
                   Item(13, "BUTTON", "In", WS_TABSTOP, 50, 2, 40, 14)};
    HWND child = CreateDialogIndirectParamA(nullptr, &inner, dlg, nullptr, 0);
    // A failed ASSERT leaves only this lambda, not the test; order then stays empty and the
    // comparison after the job fails too.
    ASSERT_NE(child, nullptr);
    // Tab order follows the sibling order of the windows, not their coordinates, so the inner
    // dialog is inserted right behind control 1.
    SetWindowPos(child, GetDlgItem(dlg, 1), 0, 20, 0, 0, SWP_NOSIZE);  // between 1 and 2
    ShowWindow(dlg, SW_SHOW);
    HWND h = GetDlgItem(dlg, 1);
    for (int i = 0; i < 4; ++i) {
      h = GetNextDlgTabItem(dlg, h, FALSE);
      order.push_back(GetDlgCtrlID(h));
    }
    // Going backwards from the first stop wraps to the last one, control 2, which is the fifth
    // entry expected.
    h = GetNextDlgTabItem(dlg, GetDlgItem(dlg, 1), TRUE);
    order.push_back(GetDlgCtrlID(h));
    DestroyWindow(dlg);
  });
  EXPECT_EQ(order, (std::vector<int>{11, 13, 2, 1, 2}));
}

TEST_F(DialogTest, ItemHelpersConvertAndCheck) {
  UiThread ui;
  ui.run([&] {
    res::DialogTemplate t = SettingsDialog();
    HWND dlg = CreateDialogIndirectParamA(nullptr, &t, nullptr, SettingsProc, 0);
    ASSERT_NE(dlg, nullptr);
    struct IntCase {
      const char* text;
      BOOL isSigned;
      BOOL ok;
      UINT value;
    };
    // 4294967296 is one more than a 32-bit UINT can hold. Overflow, trailing letters, empty text
    // and a minus sign in an unsigned read all report failure with the value 0.
    for (IntCase c : {IntCase{"123", FALSE, TRUE, 123}, IntCase{" -45 ", TRUE, TRUE, static_cast<UINT>(-45)},
                      IntCase{"-45", FALSE, FALSE, 0}, IntCase{"4294967296", FALSE, FALSE, 0},
                      IntCase{"12a", FALSE, FALSE, 0}, IntCase{"", FALSE, FALSE, 0}}) {
      SetDlgItemTextA(dlg, kEdit, c.text);
      // Neither TRUE nor FALSE, so a call that left the flag untouched would fail the comparison.
      BOOL ok = -1;
      UINT v = GetDlgItemInt(dlg, kEdit, &ok, c.isSigned);
      EXPECT_EQ(ok, c.ok) << c.text;
      EXPECT_EQ(v, c.value) << c.text;
    }
    // The signed flag decides the text: with FALSE the same bits would read 4294967289.
    SetDlgItemInt(dlg, kEdit, static_cast<UINT>(-7), TRUE);
    char buf[4];
    EXPECT_EQ(GetDlgItemTextA(dlg, kEdit, buf, sizeof buf), 2u);
    EXPECT_STREQ(buf, "-7");
    CheckRadioButton(dlg, kRadio1, kRadio3, kRadio2);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio2), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio1), static_cast<UINT>(BST_UNCHECKED));
    // BM_CLICK is handled before the call returns: the automatic radio button clears B, checks C
    // and notifies the dialog procedure, which records the id without ending the dialog.
    SendDlgItemMessageA(dlg, kRadio3, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio2), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio3), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(g_seen.commands.back(), kRadio3);
    DestroyWindow(dlg);
  });
}

}  // namespace
}  // namespace usertest
