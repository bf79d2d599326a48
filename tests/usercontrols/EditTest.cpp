// Edits: the limit, password characters, selection, the clipboard, read-only, EN_CHANGE,
// typing through a subclass, and the pixels of a password edit.
#include <cstring>

#include "ControlTestSupport.h"
#include "platform/kernel/GlobalMemory.h"

namespace ctltest {
namespace {

class EditTest : public ParentedControlTest {
 protected:
  HWND edit(DWORD style, int id = 50) { return CreateChild(parent_, "EDIT", "", style, id, {10, 10, 200, 32}); }
  static std::string Text(HWND h) {
    char buf[256] = "";
    // Text beyond 255 characters would be cut, as the buffer also holds the terminator.
    GetWindowTextA(h, buf, sizeof buf);
    return buf;
  }
};

TEST_F(EditTest, TypingHonoursTheLimitAndReportsChanges) {
  HWND e = edit(ES_AUTOHSCROLL);
  SendMessageA(e, EM_LIMITTEXT, 4, 0);
  // Drops whatever creation and the limit message reported, so the counts below cover typing only.
  Log().take();
  plat::TypeText(e, "abcdef");
  EXPECT_EQ(Text(e), "abcd");
  auto codes = Log().codes(WM_COMMAND);
  // Six characters against a limit of 4: "abcd" gives four changes, "e" and "f" are refused with
  // one EN_MAXTEXT apiece.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(EN_CHANGE)), 4);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), static_cast<UINT>(EN_MAXTEXT)), 2);
  EXPECT_EQ(SendMessageA(e, EM_GETLIMITTEXT, 0, 0), 4);
  // Selection replaces; backspace deletes the selection.
  SendMessageA(e, EM_SETSEL, 1, 3);
  DWORD a = 0, b = 0;
  SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 3u);
  // The selection 1 to 3 covers "bc", since the end is exclusive; X takes its place and "abcd"
  // becomes "aXd".
  SendMessageA(e, WM_CHAR, 'X', 0);
  EXPECT_EQ(Text(e), "aXd");
  // 0 to -1 selects the whole text, so a single backspace empties the edit.
  SendMessageA(e, EM_SETSEL, 0, -1);
  SendMessageA(e, WM_CHAR, '\b', 0);
  EXPECT_EQ(Text(e), "");
  EXPECT_TRUE(SendMessageA(e, EM_GETMODIFY, 0, 0));
}

TEST_F(EditTest, ReadOnlyAndNumberRefuseInput) {
  HWND ro = edit(ES_READONLY, 51);
  SetWindowTextA(ro, "fixed");
  SendMessageA(ro, WM_CHAR, 'x', 0);
  EXPECT_EQ(Text(ro), "fixed");
  HWND num = edit(ES_NUMBER, 52);
  // The beep log is shared, so it is cleared to make the count below mean the one refused "a".
  plat::ClearBeepLog();
  plat::TypeText(num, "1a2");
  EXPECT_EQ(Text(num), "12");
  EXPECT_EQ(plat::BeepLog().size(), 1u);
}

TEST_F(EditTest, CopyCutPasteGoThroughTheClipboard) {
  HWND from = edit(0, 53);
  HWND to = edit(0, 54);
  SetWindowTextA(from, "hello world");
  SendMessageA(from, EM_SETSEL, 0, 5);
  SendMessageA(from, WM_CUT, 0, 0);
  EXPECT_EQ(Text(from), " world");
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  SetWindowTextA(to, "[]");
  // An empty selection at 1 puts the caret between the brackets, where the paste lands.
  SendMessageA(to, EM_SETSEL, 1, 1);
  SendMessageA(to, WM_CHAR, 0x16, 0);  // Ctrl+V
  EXPECT_EQ(Text(to), "[hello]");
  // A single line pastes up to the first line break.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 12);
  // Nine bytes: three letters, CR, LF, three letters and the terminator that CF_TEXT needs.
  std::memcpy(GlobalLock(mem), "one\r\ntwo", 9);
  GlobalUnlock(mem);
  // On success the clipboard owns the memory, so the test does not free it.
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
  SetWindowTextA(to, "");
  SendMessageA(to, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(to), "one");
}

TEST_F(EditTest, PasswordEditShowsStarsAndGivesNothingOut) {
  HWND pw = edit(ES_PASSWORD, 55);
  EXPECT_EQ(SendMessageA(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
  plat::TypeText(pw, "secret");
  EXPECT_EQ(Text(pw), "secret");  // the text itself is kept
  ASSERT_TRUE(OpenClipboard(nullptr));
  // Starts from an empty clipboard; text left by an earlier test would otherwise make the CF_TEXT
  // check fail.
  EmptyClipboard();
  CloseClipboard();
  SendMessageA(pw, EM_SETSEL, 0, -1);
  SendMessageA(pw, WM_COPY, 0, 0);
  SendMessageA(pw, WM_CUT, 0, 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(Text(pw), "secret");

  // What is painted is the password character: the same pixels as an edit showing "******".
  HWND stars = CreateChild(parent_, "EDIT", "******", 0, 56, {10, 40, 200, 62});
  // Selection highlight and caret would make the two images differ, so both edits lose their
  // selection and the focus ends on the parent before the capture.
  SendMessageA(pw, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  SetFocus(stars);
  SendMessageA(stars, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  SetFocus(parent_);
  plat::RgbaImage a = (UpdateWindow(pw), plat::CaptureClient(pw));
  plat::RgbaImage b = (UpdateWindow(stars), plat::CaptureClient(stars));
  ASSERT_EQ(a.rgba.size(), b.rgba.size());
  EXPECT_TRUE(a.rgba == b.rgba);
}

// A subclass sees WM_CHAR first and may pass it on changed, as the program's filters do.
WNDPROC g_original = nullptr;
LRESULT CALLBACK UpperFilter(HWND h, UINT msg, WPARAM w, LPARAM l) {
  // The distance between the cases is 32, so "a" (97) goes on as "A" (65); other characters pass
  // unchanged.
  if (msg == WM_CHAR && w >= 'a' && w <= 'z') w -= 'a' - 'A';
  if (msg == WM_CHAR && w == '-') return 0;  // swallowed
  return CallWindowProcA(g_original, h, msg, w, l);
}

TEST_F(EditTest, SubclassFiltersTypedCharacters) {
  HWND e = edit(0, 57);
  // The call returns the procedure it replaces, which UpperFilter needs to hand messages on to the
  // edit.
  g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(e, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpperFilter)));
  plat::TypeText(e, "ab-c");
  EXPECT_EQ(Text(e), "ABC");
  // Messages other than WM_CHAR must pass through the filter untouched, or the parent would not
  // get EN_KILLFOCUS.
  SendMessageA(e, WM_KILLFOCUS, 0, 0);
  auto codes = Log().codes(WM_COMMAND);
  EXPECT_NE(std::find(codes.begin(), codes.end(), static_cast<UINT>(EN_KILLFOCUS)), codes.end());
}

}  // namespace
}  // namespace ctltest
