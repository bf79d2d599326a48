// Nested modal loops: WM_QUIT passed outwards one loop at a time, the owner disabled and
// re-enabled, and a window destroyed inside its own handler while a nested loop runs.
#include "UiThread.h"
#include "UserTestSupport.h"

namespace usertest {
namespace {

class ModalLoopTest : public VirtualClockTest {};

// The template has no controls. Its caption is also how the tests find the dialog with
// FindWindowA, so each caption should be distinct.
res::DialogTemplate PlainDialog(const char* caption) {
  res::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 100;
  t.cy = 50;
  t.caption = caption;
  t.fontFace = "MS Shell Dlg";
  return t;
}

// TRUE for WM_INITDIALOG accepts the default focus, and FALSE for the rest leaves them to the
// dialog's default handling. It never calls EndDialog, so the dialog stays open until a test ends
// it.
INT_PTR CALLBACK QuietDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

TEST_F(ModalLoopTest, QuitLeavesNestedLoopsOneByOne) {
  UiThread ui;
  std::vector<std::string> ended;
  HWND main = nullptr;
  INT_PTR dialogResult = 0;
  int boxResult = -5;
  ui.run([&] { main = CreateRecorder("main", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE); });
  res::DialogTemplate t = PlainDialog("Outer dialog");
  // run() comes back while DialogBoxIndirectParamA is still looping, and the push_back waits until
  // the dialog ends. The captured locals, t included, must therefore outlive the dialog.
  ui.run([&] {
    dialogResult = DialogBoxIndirectParamA(nullptr, &t, main, QuietDialog, 0);
    ended.push_back("dialog");
  });
  HWND dialog = FindWindowA("#32770", "Outer dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(IsWindowEnabled(main));
  // This work is dispatched by the dialog's own loop, which puts the message box's loop inside it.
  ui.run([&] {
    boxResult = MessageBoxA(dialog, "inner", "Inner box", MB_OKCANCEL);
    ended.push_back("box");
  });
  HWND box = plat::ActiveMessageBox();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(IsWindowEnabled(dialog));
  // A timer keeps firing inside the innermost loop.
  ui.run([&] { SetTimer(main, 4, 100, nullptr); });
  RecorderLog().take();
  // 300 ms at a 100 ms period gives three WM_TIMER lines, and the size check also shows that main
  // logged nothing else.
  sim::Clock::get().advance(300);
  EXPECT_EQ(RecorderLog().take().size(), 3u);
  // One quit unwinds three loops: the box returns 0, the dialog returns -1, and the thread's main
  // loop takes the 6 as its exit code.
  ui.run([&] { PostQuitMessage(6); });
  EXPECT_EQ(ended, (std::vector<std::string>{"box", "dialog"}));
  EXPECT_EQ(boxResult, 0);
  EXPECT_EQ(dialogResult, -1);
  ui.quit();  // the outer loop already saw the re-posted WM_QUIT
  EXPECT_EQ(ui.exitCode(), 6);
}

TEST_F(ModalLoopTest, EndDialogReturnsTheResultAndReenablesTheOwner) {
  UiThread ui;
  HWND main = nullptr;
  INT_PTR result = 0;
  ui.run([&] { main = CreateRecorder("main", nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE); });
  res::DialogTemplate t = PlainDialog("Ends");
  ui.run([&] { result = DialogBoxIndirectParamA(nullptr, &t, main, QuietDialog, 0); });
  HWND dialog = FindWindowA("#32770", "Ends");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(plat::InModalLoop(dialog));
  // EndDialog is called from inside the dialog's loop; by the time run() returns that loop has
  // ended and result has been stored.
  ui.run([&] { EndDialog(dialog, 77); });
  EXPECT_EQ(result, 77);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(main));
  // The active window belongs to a thread's queue, so it is asked for on the UI thread.
  ui.run([&] { EXPECT_EQ(GetActiveWindow(), main); DestroyWindow(main); });
}

// The handler of WM_APP+1 opens a modal loop; inside it the window is destroyed. When the
// loop returns, the handler's code still runs on a live object and every call on the dead
// HWND fails cleanly (AddressSanitizer checks the rest).
struct Victim {
  // Both Victim windows write here, on the UI thread; the test reads it after run() has found the
  // machine idle.
  static std::vector<std::string> log;
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
      case WM_APP + 1: {
        // The popup is owned by hwnd, so destroying hwnd takes the popup along, and RunModalLoop
        // then returns -1.
        HWND popup = CreateWindowExA(0, "UserTestRecorder", "popup", WS_POPUP | WS_VISIBLE, 0, 0,
                                     10, 10, hwnd, nullptr, nullptr, nullptr);
        INT_PTR r = plat::RunModalLoop(popup);
        log.push_back("loop " + std::to_string(r));
        // GetWindowLongPtrA may return 0 for a live window too, so the error is cleared first and
        // a stale code can't pass for a fresh one.
        SetLastError(0);
        log.push_back(IsWindow(hwnd) ? "alive" : "dead");
        log.push_back(GetWindowLongPtrA(hwnd, GWLP_USERDATA) == 0 &&
                              GetLastError() == ERROR_INVALID_WINDOW_HANDLE
                          ? "invalid handle"
                          : "still usable");
        return 0;
      }
      case WM_DESTROY:
        // Parent and child share this procedure; the control id tells them apart, 0 for the popup
        // parent and 9 for the child.
        log.push_back("destroy " + std::to_string(GetDlgCtrlID(hwnd)));
        return 0;
      case WM_NCDESTROY:
        log.push_back("ncdestroy " + std::to_string(GetDlgCtrlID(hwnd)));
        return 0;
      default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
  }
};
std::vector<std::string> Victim::log;

TEST_F(ModalLoopTest, WindowDestroyedInsideItsOwnHandlerDuringANestedLoop) {
  UiThread ui;
  HWND parent = nullptr;
  HWND child = nullptr;
  Victim::log.clear();
  ui.run([&] {
    // The handler creates its popup with the recorder class directly, without CreateRecorder, so
    // the class must be registered beforehand.
    RegisterRecorder();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Victim::Proc;
    wc.lpszClassName = "Victim";
    RegisterClassA(&wc);
    parent = CreateWindowExA(0, "Victim", "victim", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                             nullptr, nullptr, nullptr);
    child = CreateWindowExA(0, "Victim", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent,
                            reinterpret_cast<HMENU>(9), nullptr, nullptr);
    // With a nonzero value stored, a 0 read back later must come from the dead handle and not from
    // an unset field.
    SetWindowLongPtrA(parent, GWLP_USERDATA, 1234);
    PostMessageA(parent, WM_APP + 1, 0, 0);
  });
  HWND popup = FindWindowA("UserTestRecorder", "popup");
  ASSERT_NE(popup, nullptr);
  ui.run([&] { DestroyWindow(parent); });  // runs inside the nested loop
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(popup));  // owned windows go with their owner
  // WM_DESTROY goes from parent to child and WM_NCDESTROY from child to parent. The handler's own
  // lines come last, since its code resumes only once the modal loop has returned.
  EXPECT_EQ(Victim::log, (std::vector<std::string>{"destroy 0", "destroy 9", "ncdestroy 9",
                                                   "ncdestroy 0", "loop -1", "dead",
                                                   "invalid handle"}));
}

struct Refuser {
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // -1 from WM_CREATE makes CreateWindowExA destroy the half-made window and return null.
    if (m == WM_CREATE) return -1;
    if (m == WM_NCDESTROY) ++ncdestroys;
    return DefWindowProcA(h, m, w, l);
  }
  static int ncdestroys;
};
int Refuser::ncdestroys = 0;

TEST_F(ModalLoopTest, CreateReturningMinusOneFailsAndDestroys) {
  UiThread ui;
  Refuser::ncdestroys = 0;
  // Starting from a non-null value makes the null below proof that the call returned it.
  HWND made = reinterpret_cast<HWND>(1);
  ui.run([&] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Refuser::Proc;
    wc.lpszClassName = "Refuser";
    RegisterClassA(&wc);
    made = CreateWindowExA(0, "Refuser", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // A class can't be unregistered while one of its windows exists, so success here proves the
    // cleanup is complete.
    EXPECT_TRUE(UnregisterClassA("Refuser", nullptr));  // no window of it is left
  });
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(Refuser::ncdestroys, 1);
}


}  // namespace
}  // namespace usertest
