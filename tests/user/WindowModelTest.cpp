// The window model: geometry of the fixed frame, z-order and relations, visibility and
// enabled state, text, extra bytes, and errors on dead handles.
#include <cstring>
#include <ostream>

#include "UiThread.h"
#include "UserTestSupport.h"
#include "tests/support/CaseName.h"

namespace usertest {
namespace {

class WindowModelTest : public VirtualClockTest {};

// The insets are thicknesses and so never negative, although AdjustWindowRectEx moves the left and
// top edges below zero.
struct FrameCase {
  DWORD style;
  DWORD exStyle;
  RECT insets;  // left, top, right, bottom
};

// std::hex stays set on a stream, so decimal is restored for whatever is printed next.
void PrintTo(const FrameCase& c, std::ostream* os) {
  *os << "style " << std::hex << c.style << " ex style " << c.exStyle << std::dec;
}

// AdjustWindowRectEx only calculates from styles, so these cases need neither a window nor the
// virtual clock.
class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, ClientAreaIsTheWindowLessTheFrame) {
  const FrameCase& c = GetParam();
  // A client area at the origin makes each inset readable from one edge: a captioned popup turns
  // 0,0,200,100 into -3,-22,203,103.
  RECT r{0, 0, 200, 100};
  AdjustWindowRectEx(&r, c.style, FALSE, c.exStyle);
  EXPECT_EQ(-r.left, c.insets.left);
  EXPECT_EQ(-r.top, c.insets.top);
  EXPECT_EQ(r.right - 200, c.insets.right);
  EXPECT_EQ(r.bottom - 100, c.insets.bottom);
}

// The rows differ by style: a sizing border adds one pixel on every side (3,22 to 4,23), a tool
// window's caption is 4 lower (22 to 18), and a vertical scroll bar takes 17 on the right only.
INSTANTIATE_TEST_SUITE_P(
    Styles, FrameTest,
    ::testing::Values(FrameCase{WS_POPUP, 0, {0, 0, 0, 0}},
                      FrameCase{WS_POPUP | WS_BORDER, 0, {1, 1, 1, 1}},
                      FrameCase{WS_POPUP | WS_CAPTION, 0, {3, 22, 3, 3}},
                      FrameCase{WS_OVERLAPPEDWINDOW, 0, {4, 23, 4, 4}},
                      FrameCase{WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 18, 3, 3}},
                      FrameCase{WS_CHILD, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
                      FrameCase{WS_CHILD | WS_VSCROLL, 0, {0, 0, 17, 0}}),
    testsupport::PrintedCaseName());

TEST_F(WindowModelTest, ChildGeometryFollowsTheParentsClientArea) {
  UiThread ui;
  ui.run([] {
    HWND top = CreateRecorder("top", nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{100, 50, 400, 300});
    HWND child = CreateRecorder("child", top, WS_CHILD | WS_VISIBLE, RECT{10, 20, 60, 40});
    RECT wr, cr;
    GetWindowRect(child, &wr);
    // Parent position, frame and child offset add up: 100 + 3 + 10 = 113 across and 50 + 22 + 20 =
    // 92 down.
    EXPECT_EQ(wr.left, 100 + 3 + 10);
    EXPECT_EQ(wr.top, 50 + 22 + 20);
    GetClientRect(top, &cr);
    // The frame is taken off both sides: 300 - 3 - 3 = 294 wide and 250 - 22 - 3 = 225 high.
    EXPECT_EQ(cr.right, 300 - 6);
    EXPECT_EQ(cr.bottom, 250 - 25);
    POINT p{0, 0};
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 113);
    // The parent's client origin is at 103,72 on the screen, so 113,92 maps back to 10,20, the
    // child's offset.
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    MoveWindow(top, 0, 0, 300, 250, TRUE);
    GetWindowRect(child, &wr);
    EXPECT_EQ(wr.left, 13);  // children move with their parent
    // After the move the child covers 13 to 63 across and 42 to 62 down, so 20,50 hits it, while y
    // = 10 lies in the 22 pixels above the client area.
    EXPECT_EQ(WindowFromPoint(POINT{20, 50}), child);
    EXPECT_EQ(WindowFromPoint(POINT{20, 10}), top);  // the caption
    // Client point 5,5 is inside the parent but on no child, so the parent itself is returned.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{5, 5}), top);
    DestroyWindow(top);
  });
}

TEST_F(WindowModelTest, ZOrderRelationsAndEnumeration) {
  UiThread ui;
  ui.run([] {
    HWND top = CreateRecorder("top", nullptr, WS_POPUP);
    HWND a = CreateRecorder("a", top, WS_CHILD);
    HWND b = CreateRecorder("b", top, WS_CHILD);
    HWND c = CreateRecorder("c", top, WS_CHILD);
    // Children are linked at the bottom: creation order is the z-order from the top.
    EXPECT_EQ(GetWindow(top, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDLAST), c);
    // The order from the top is now c, a, b.
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), c);
    // The second argument names the window to be placed behind, which gives a, c, b, the order the
    // enumeration below must report.
    SetWindowPos(c, a, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), c);
    EXPECT_EQ(GetParent(a), top);
    EXPECT_TRUE(IsChild(top, b));
    EXPECT_EQ(GetAncestor(b, GA_ROOT), top);
    // GA_PARENT follows the real parent, the desktop for a top-level window, whereas GetParent on
    // the popup below gives its owner.
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    HWND owned = CreateRecorder("owned", b, WS_POPUP);  // a child as owner means its root
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    EXPECT_EQ(GetParent(owned), top);
    std::vector<HWND> kids;
    // The lambda captures nothing so that it can convert to a plain callback; the vector travels
    // in the LPARAM, and TRUE keeps the enumeration going.
    EnumChildWindows(top, [](HWND h, LPARAM l) {
      reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&kids));
    // The owned popup is missing because ownership doesn't make it a child.
    EXPECT_EQ(kids, (std::vector<HWND>{a, c, b}));
    // The window is titled "owned", so this match shows that titles are compared without regard to
    // case.
    EXPECT_EQ(FindWindowA("UserTestRecorder", "OWNED"), owned);
    EXPECT_EQ(FindWindowA(nullptr, "a"), nullptr);  // children are not top-level
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(owned));
  });
}

TEST_F(WindowModelTest, VisibilityEnabledStateAndFocus) {
  UiThread ui;
  ui.run([] {
    HWND top = CreateRecorder("top", nullptr, WS_POPUP);
    HWND child = CreateRecorder("child", top, WS_CHILD | WS_VISIBLE);
    RecorderLog().take();
    EXPECT_FALSE(IsWindowVisible(child));  // the parent is hidden
    // ShowWindow returns the earlier visibility, so FALSE means "was hidden" and not failure.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_EQ(GetActiveWindow(), top);
    // Showing top activated it and gave it the focus, so SetFocus returns top as the previous
    // holder.
    EXPECT_EQ(SetFocus(child), top);
    EXPECT_EQ(GetFocus(), child);
    // EnableWindow returns whether the window was disabled before: FALSE on this call, TRUE when
    // it is enabled again below.
    EXPECT_FALSE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(GetFocus(), nullptr);  // a disabled window loses the focus
    EXPECT_TRUE(EnableWindow(child, TRUE));
    // The child loses the focus before its first WM_ENABLE, and enabling it again doesn't bring
    // the focus back: no WM_SETFOCUS follows.
    std::vector<std::string> expected = {Line("top", WM_SHOWWINDOW), Line("top", WM_SETFOCUS),
                                         Line("top", WM_KILLFOCUS), Line("child", WM_SETFOCUS),
                                         Line("child", WM_KILLFOCUS), Line("child", WM_ENABLE),
                                         Line("child", WM_ENABLE)};
    EXPECT_EQ(RecorderLog().take(), expected);
    DestroyWindow(top);
  });
}

TEST_F(WindowModelTest, TextLongsAndDeadHandles) {
  UiThread ui;
  ui.run([] {
    HWND top = CreateRecorder("caption", nullptr, WS_POPUP);
    char buf[5];
    EXPECT_EQ(GetWindowTextA(top, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "capt");  // size-1 characters, terminated
    EXPECT_EQ(GetWindowTextLengthA(top), 7);
    EXPECT_TRUE(SetWindowTextA(top, "renamed"));
    EXPECT_EQ(FindWindowA(nullptr, "renamed"), top);
    // The return value is the previous one, still 0 on a new window.
    EXPECT_EQ(SetWindowLongPtrA(top, GWLP_USERDATA, 99), 0);
    EXPECT_EQ(GetWindowLongPtrA(top, GWLP_USERDATA), 99);
    SetLastError(0);
    // 0 could be a stored value too, so the cleared and re-read last error is what marks the index
    // as invalid.
    EXPECT_EQ(GetWindowLongPtrA(top, 0), 0);  // the class has no extra bytes
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // The enabled state is the WS_DISABLED style bit, so writing the style is enough to change it,
    // without EnableWindow.
    SetWindowLongA(top, GWL_STYLE, GetWindowLongA(top, GWL_STYLE) | WS_DISABLED);
    EXPECT_FALSE(IsWindowEnabled(top));
    DestroyWindow(top);
    // top still holds the old handle value, and each call must return FALSE for it.
    for (auto call : std::vector<std::function<BOOL()>>{
             [&] { return IsWindow(top); }, [&] { return DestroyWindow(top); },
             [&] { return ShowWindow(top, SW_SHOW); }, [&] { return PostMessageA(top, WM_NULL, 0, 0); },
             [&] { RECT r; return GetWindowRect(top, &r); }, [&] { return SetWindowTextA(top, "x"); }}) {
      SetLastError(0);
      EXPECT_FALSE(call());
    }
    SetLastError(0);
    // Both arguments are bad here; the error names the handle, so that is the one reported ahead
    // of the null pointer.
    EXPECT_FALSE(GetWindowRect(top, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  });
}

TEST_F(WindowModelTest, ClassesAndRegisteredMessages) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "ModelClass";
  // A recognisable value, read back through GetClassInfoA to show that the class found is this
  // one.
  wc.cbWndExtra = 16;
  ATOM atom = RegisterClassA(&wc);
  EXPECT_NE(atom, 0);
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSA info{};
  // Registered as "ModelClass", so class names are looked up without regard to case.
  EXPECT_TRUE(GetClassInfoA(nullptr, "modelclass", &info));
  EXPECT_EQ(info.cbWndExtra, 16);
  EXPECT_TRUE(GetClassInfoA(nullptr, "BUTTON", &info));
  // System classes such as BUTTON can't be unregistered by a program.
  EXPECT_FALSE(UnregisterClassA("BUTTON", nullptr));
  EXPECT_TRUE(UnregisterClassA("ModelClass", nullptr));
  EXPECT_FALSE(GetClassInfoA(nullptr, "ModelClass", &info));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
  UINT a = RegisterWindowMessageA("Skylet.Test.Message");
  EXPECT_GE(a, 0xC000u);
  // The same name in other letter case gives the same id, while a different name must give a
  // different one.
  EXPECT_EQ(RegisterWindowMessageA("skylet.test.message"), a);
  EXPECT_NE(RegisterWindowMessageA("Skylet.Other"), a);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), plat::kCaptionHeight);
  RECT work;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.bottom, 1024 - plat::kTaskBarHeight);
}

TEST_F(WindowModelTest, LoadStringTruncatesToTheBuffer) {
  res::ResourceTable table;
  table.strings[176] = "NIC or driver not ready";
  // The table lives on this function's stack, so it has to be taken out again before the test
  // returns.
  res::ResourceTable::setForTesting(&table);
  struct Case {
    int size;
    int returned;
    const char* text;
  };
  // One byte goes to the terminator: size 64 holds all 23 characters, size 4 gives "NIC" and 3,
  // and size 1 leaves an empty string and 0.
  for (Case c : {Case{64, 23, "NIC or driver not ready"}, Case{4, 3, "NIC"}, Case{1, 0, ""}}) {
    char buf[64];
    // Filling the buffer with 'x' means that EXPECT_STREQ passes only if LoadStringA wrote the
    // terminator itself.
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(LoadStringA(nullptr, 176, buf, c.size), c.returned) << c.size;
    EXPECT_STREQ(buf, c.text);
  }
  // The buffer starts non-empty to show that an unknown id clears it as well as returning 0.
  char buf[8] = "x";
  EXPECT_EQ(LoadStringA(nullptr, 9999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(LoadStringA(nullptr, 176, nullptr, 8), 0);
  res::ResourceTable::setForTesting(nullptr);
}

}  // namespace
}  // namespace usertest
