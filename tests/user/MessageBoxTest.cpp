// The system message box: a real modal dialog that tests find and answer.
#include "UiThread.h"
#include "UserTestSupport.h"
#include "tests/support/CaseName.h"

namespace usertest {
namespace {

struct BoxCase {
  UINT type;
  const char* action;  // "key:<vk>" or "click:<id>"
  UINT vk;
  int clickId;
  int expected;
  std::vector<int> buttons;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << "type " << std::hex << c.type << std::dec << " " << c.action;
}

class MessageBoxTest : public VirtualClockTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxTest, AnswersWithTheButtonPressed) {
  const BoxCase& c = GetParam();
  UiThread ui;
  int result = -9;
  plat::ClearBeepLog();
  ui.run([&] { result = MessageBoxA(nullptr, "Line one\nLine two", "Question box", c.type); });
  HWND box = FindWindowA("#32770", "Question box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(plat::ActiveMessageBox(), box);
  EXPECT_EQ(plat::MessageBoxIcon(box), static_cast<int>(c.type & MB_ICONMASK));
  std::vector<int> buttons;
  char text[64] = "";
  ui.run([&] {
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
      if (GetDlgItem(box, id)) buttons.push_back(id);
    }
    GetDlgItemTextA(box, plat::kMessageBoxTextId, text, sizeof text);
  });
  EXPECT_EQ(buttons, c.buttons);
  EXPECT_STREQ(text, "Line one\nLine two");
  if (c.vk) {
    plat::PressKey(c.vk);
    sim::Clock::get().runUntilIdle();
  }
  if (c.clickId) {
    ui.run([&] { SendDlgItemMessageA(box, c.clickId, BM_CLICK, 0, 0); });
  }
  EXPECT_EQ(result, c.expected);
  EXPECT_FALSE(IsWindow(box));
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

}  // namespace
}  // namespace usertest
