// The system message box: a real modal dialog that tests find and answer.
#include "UiThread.h"
#include "UserTestSupport.h"
#include "platform/gdi/WinGdi.h"
#include "tests/support/CaseName.h"

namespace usertest {
namespace {

// Opens message boxes on a UI thread, where the call blocks in its modal loop, while the test
// thread finds the box by its caption, inspects it and answers it. One parameterized suite checks
// the buttons, icon, beep and return value for each combination of type and answer. The other
// measures the text again with the label's own font and compares it with the space the label was
// given. Each box has to be answered before its test ends, because the blocked call writes into or
// reads from the test's data.
struct BoxCase {
  UINT type;
  const char* action;  // "key:<vk>" or "click:<id>"
  UINT vk;
  int clickId;
  int expected;
  std::vector<int> buttons;
};

// The action text is only a label for the printed case; vk and clickId decide what the test really
// does.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << "type " << std::hex << c.type << std::dec << " " << c.action;
}

class MessageBoxTest : public VirtualClockTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswersWithTheButtonPressed) {
  const BoxCase& c = GetParam();
  UiThread ui;
  // No button has this id, so a box that was never answered cannot pass for one that was.
  int result = -9;
  // The log outlives a single box, and the check at the end expects exactly one entry.
  plat::ClearBeepLog();
  ui.run([&] { result = MessageBoxA(nullptr, "Line one\nLine two", "Question box", c.type); });
  HWND box = FindWindowA("#32770", "Question box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(plat::ActiveMessageBox(), box);
  EXPECT_EQ(plat::MessageBoxIcon(box), static_cast<int>(c.type & MB_ICONMASK));
  std::vector<int> buttons;
  char text[64] = "";
  ui.run([&] {
    // Buttons are collected in the order of this list, not as they appear on screen, so expected
    // lists must follow it: Yes/No/Cancel is written as Cancel, Yes, No.
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
      if (GetDlgItem(box, id)) buttons.push_back(id);
    }
    GetDlgItemTextA(box, plat::kMessageBoxTextId, text, sizeof text);
  });
  EXPECT_EQ(buttons, c.buttons);
  EXPECT_STREQ(text, "Line one\nLine two");
  // Zero skips a step. The Yes/No case uses both: Escape has no Cancel button to act on and leaves
  // the box open, then the click on No ends it with IDNO.
  if (c.vk) {
    plat::PressKey(c.vk);
    sim::Clock::get().runUntilIdle();
  }
  if (c.clickId) {
    ui.run([&] { SendDlgItemMessageA(box, c.clickId, BM_CLICK, 0, 0); });
  }
  EXPECT_EQ(result, c.expected);
  EXPECT_FALSE(IsWindow(box));
  // A type without an icon still beeps once, logged as 0.
  EXPECT_EQ(plat::BeepLog(), std::vector<UINT>{static_cast<UINT>(c.type & MB_ICONMASK)});
}

INSTANTIATE_TEST_SUITE_P(
    Types, MessageBoxTest,
    ::testing::Values(
        BoxCase{MB_OK | MB_ICONINFORMATION, "escape", VK_ESCAPE, 0, IDOK, {IDOK}},
        BoxCase{MB_OKCANCEL | MB_ICONWARNING, "escape", VK_ESCAPE, 0, IDCANCEL, {IDOK, IDCANCEL}},
        BoxCase{MB_OKCANCEL, "enter", VK_RETURN, 0, IDOK, {IDOK, IDCANCEL}},
        BoxCase{MB_YESNO | MB_ICONQUESTION, "escape is ignored, then No", VK_ESCAPE, IDNO, IDNO, {IDYES, IDNO}},
        BoxCase{MB_YESNOCANCEL | MB_DEFBUTTON2, "enter on the second", VK_RETURN, 0, IDNO,
                {IDCANCEL, IDYES, IDNO}},
        BoxCase{MB_RETRYCANCEL | MB_ICONERROR, "click retry", 0, IDRETRY, IDRETRY, {IDCANCEL, IDRETRY}}),
    testsupport::PrintedCaseName());


// The text's area is measured from the text as the label draws it: every line shows whole,
// long lines break at words within the box, and the buttons sit below the text.
struct TextCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  const char* text;
  UINT type;
};

class MessageBoxTextTest : public VirtualClockTest, public ::testing::WithParamInterface<TextCase> {};

// The label's width is given to DrawTextA, which works out the height the wrapped text needs; the
// text fits if that height is no more than the label's.
TEST_P(MessageBoxTextTest, TheTextAreaHoldsEveryLine) {
  const TextCase& c = GetParam();
  UiThread ui;
  ui.run([&] { MessageBoxA(nullptr, c.text, "Text box", c.type); });
  HWND box = FindWindowA("#32770", "Text box");
  ASSERT_NE(box, nullptr);
  RECT label{}, needed{}, client{}, button{};
  ui.run([&] {
    HWND text = GetDlgItem(box, plat::kMessageBoxTextId);
    GetWindowRect(text, &label);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&label), 2);
    // DT_CALCRECT sets the bottom and widens the right edge if a single word cannot be broken to
    // fit, so the width check below catches a path that is too long for the label.
    needed = RECT{0, 0, label.right - label.left, 0};
    HDC dc = GetDC(text);
    // A fresh device context has the default font selected; measuring with that one would say
    // nothing about the text as the label draws it.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(text, WM_GETFONT, 0, 0)));
    DrawTextA(dc, c.text, -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    GetClientRect(box, &client);
    // The cases here are all MB_OK boxes, so this button exists; a type without OK would need
    // another id.
    GetWindowRect(GetDlgItem(box, IDOK), &button);
    MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&button), 2);
  });
  EXPECT_LE(needed.right, label.right - label.left) << "no line runs past the area";
  EXPECT_LE(needed.bottom, label.bottom - label.top) << "no line is cut at the bottom";
  EXPECT_GE(button.top, label.bottom) << "the buttons are below the text";
  EXPECT_LE(button.bottom, client.bottom);
  EXPECT_LE(label.right, client.right);
  RECT screenBox{};
  GetWindowRect(box, &screenBox);
  EXPECT_LE(screenBox.right - screenBox.left, GetSystemMetrics(SM_CXSCREEN));
  // Enter presses OK, which lets the blocked call return and frees the UI thread.
  plat::PressKey(VK_RETURN);
  sim::Clock::get().runUntilIdle();
  EXPECT_FALSE(IsWindow(box));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MessageBoxTextTest,
    ::testing::Values(
        TextCase{"OneShortLine", "Done.", MB_OK},
        TextCase{"ALongLineBreaksAtWords",
                 "The adapter could not join the network because the access point refused the key that was "
                 "given for it; check the passphrase in the profile and try again, or ask the owner of the network.",
                 MB_OK | MB_ICONWARNING},
        TextCase{"ManyLinesAndWideGlyphs", "WWWWWWWWWWWWWWWW\nMMMMMMMMMMMMMMMMMMMM\nline three\n\nline five", MB_OK},
        TextCase{"AWordWiderThanTheBox",
                 "Path: C:\\Program Files\\Skylet\\Profiles\\a-very-long-file-name-without-any-space-in-it.xml",
                 MB_OK | MB_ICONERROR}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace usertest
