// Update regions hold only what can reach the screen: a window that is hidden, itself or by
// an ancestor, or that its parent's client area clips away, has nothing to paint however it
// is invalidated; showing or uncovering it leaves it to be painted again.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "UiThread.h"
#include "UserTestSupport.h"
#include "tests/support/CaseName.h"

namespace usertest {
namespace {

class UpdateRegionTest : public VirtualClockTest {};

// A window of 300 x 200 client pixels; a pane in it whose lower half lies below the window's
// bottom (as the main window's drawer while it is closed); a leaf control on the pane.
struct Windows {
  HWND top;
  HWND pane;
  HWND leaf;
};

Windows Make() {
  Windows w;
  w.top = CreateRecorder("top", nullptr, WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200});
  w.pane = CreateRecorder("pane", w.top, WS_CHILD | WS_VISIBLE, RECT{0, 100, 300, 300});
  w.leaf = CreateRecorder("leaf", w.pane, WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30});
  return w;
}

bool Pending(HWND hwnd, RECT* rect = nullptr) {
  RECT r{};
  const bool pending = GetUpdateRect(hwnd, &r, FALSE) != FALSE;
  if (rect) *rect = r;
  return pending;
}

void PaintAll() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
}

struct UnseenCase {
  const char* name;
  void (*hide)(const Windows&);
  void (*show)(const Windows&);
};
void PrintTo(const UnseenCase& c, std::ostream* os) { *os << c.name; }

const UnseenCase kUnseen[] = {
    {"ItselfHidden", [](const Windows& w) { ShowWindow(w.leaf, SW_HIDE); },
     [](const Windows& w) { ShowWindow(w.leaf, SW_SHOW); }},
    {"ParentHidden", [](const Windows& w) { ShowWindow(w.pane, SW_HIDE); },
     [](const Windows& w) { ShowWindow(w.pane, SW_SHOW); }},
    {"TopLevelHidden", [](const Windows& w) { ShowWindow(w.top, SW_HIDE); },
     [](const Windows& w) { ShowWindow(w.top, SW_SHOWNOACTIVATE); }},
    {"ClippedAwayByItsParent",
     [](const Windows& w) { SetWindowPos(w.leaf, nullptr, 10, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
     [](const Windows& w) { SetWindowPos(w.leaf, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); }},
    {"ParentGrownToUncoverIt",
     [](const Windows& w) { SetWindowPos(w.leaf, nullptr, 10, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); },
     [](const Windows& w) { SetWindowPos(w.top, nullptr, 0, 0, 300, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }},
};

class UpdateRegionUnseen : public UpdateRegionTest, public ::testing::WithParamInterface<UnseenCase> {};

TEST_P(UpdateRegionUnseen, NothingToPaintUntilItCanBeSeenAgain) {
  const UnseenCase& c = GetParam();
  UiThread ui;
  ui.run([&c] {
    const Windows w = Make();
    PaintAll();
    InvalidateRect(w.leaf, nullptr, TRUE);  // pending when it is hidden: dropped with it
    c.hide(w);
    PaintAll();
    EXPECT_FALSE(Pending(w.leaf));
    InvalidateRect(w.leaf, nullptr, TRUE);
    RedrawWindow(w.top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    EXPECT_FALSE(Pending(w.leaf));
    RecorderLog().take();
    PaintAll();
    const std::vector<std::string> painted = RecorderLog().take();
    EXPECT_EQ(std::count(painted.begin(), painted.end(), Line("leaf", WM_PAINT)), 0);
    c.show(w);
    RECT r;
    EXPECT_TRUE(Pending(w.leaf, &r));
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(r.bottom - r.top, 20);
    DestroyWindow(w.top);
  });
}

INSTANTIATE_TEST_SUITE_P(Cases, UpdateRegionUnseen, ::testing::ValuesIn(kUnseen), testsupport::PrintedCaseName());

// Half of the leaf lies below the window's bottom: only its upper half is left to paint.
TEST_F(UpdateRegionTest, APartlyClippedWindowKeepsOnlyItsVisiblePart) {
  UiThread ui;
  ui.run([] {
    const Windows w = Make();
    SetWindowPos(w.leaf, nullptr, 10, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintAll();
    InvalidateRect(w.leaf, nullptr, TRUE);
    RECT r;
    ASSERT_TRUE(Pending(w.leaf, &r));
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(r.right - r.left, 100);
    DestroyWindow(w.top);
  });
}

}  // namespace
}  // namespace usertest
