// A composed window shows at each pixel the topmost visible window there, clipped to its
// ancestors' clients: the window's own surface where no visible child covers it, else the
// child's (or its border, for a child that has one), however the children overlap, hang over
// their parent's edge or are hidden. The same holds for a part composed again on the kept
// canvas, wherever the part's edges fall on a child's border.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/user/User.h"

namespace {

COLORREF ColorOf(HWND hwnd) { return static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)); }

LRESULT CALLBACK SolidProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ERASEBKGND) return TRUE;
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH b = CreateSolidBrush(ColorOf(hwnd));
    FillRect(dc, &client, b);
    DeleteObject(b);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The colour at (x, y) of `hwnd`'s client: the topmost visible child there, recursively; a
// bordered child shows its one-pixel frame around its client.
COLORREF Expected(HWND hwnd, int x, int y) {
  for (HWND k = GetWindow(hwnd, GW_CHILD); k != nullptr; k = GetWindow(k, GW_HWNDNEXT)) {
    const LONG style = GetWindowLongA(k, GWL_STYLE);
    if (!(style & WS_VISIBLE)) continue;
    RECT r;
    GetWindowRect(k, &r);
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
    const int inset = (style & WS_BORDER) ? 1 : 0;
    if (x < r.left + inset || x >= r.right - inset || y < r.top + inset || y >= r.bottom - inset) {
      return GetSysColor(COLOR_WINDOWFRAME);
    }
    return Expected(k, x - r.left - inset, y - r.top - inset);
  }
  return ColorOf(hwnd);
}

class Tree {
 public:
  explicit Tree(std::mt19937& rng) : rng_(rng) {
    root_ = make(nullptr, 0, 0, kW, kH, true);
    grow(root_, kW, kH, 2);
  }
  ~Tree() { DestroyWindow(root_); }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
  HWND root() const { return root_; }
  static constexpr int kW = 90, kH = 70;

 private:
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  HWND make(HWND parent, int x, int y, int w, int h, bool visible, bool bordered = false) {
    const DWORD style = (parent ? WS_CHILD : WS_POPUP) | (visible ? WS_VISIBLE : 0) | (bordered ? WS_BORDER : 0);
    HWND hwnd = CreateWindowExA(0, "ComposeSolid", "", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    ++serial_;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, RGB(serial_ * 37 % 256, serial_ * 91 % 256, serial_ * 53 % 256));
    return hwnd;
  }
  // Children anywhere over the parent and past its edges, some hidden, some bordered, some
  // with their own.
  void grow(HWND parent, int w, int h, int depth) {
    const int n = between(0, 5);
    for (int i = 0; i < n; ++i) {
      const int cw = between(1, w), ch = between(1, h);
      const bool bordered = between(0, 2) == 0;
      HWND kid = make(parent, between(-cw / 2, w - cw / 2), between(-ch / 2, h - ch / 2), cw, ch, between(0, 4) != 0,
                      bordered);
      const int inset = bordered ? 2 : 0;
      if (depth > 0 && cw > inset && ch > inset) grow(kid, cw - inset, ch - inset, depth - 1);
    }
  }
  std::mt19937& rng_;
  HWND root_ = nullptr;
  int serial_ = 0;
};

std::string Wrong(const plat::RgbaImage& img, HWND root, const RECT& area, int offsetX, int offsetY) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      const COLORREF want = Expected(root, x, y), got = img.pixel(x - offsetX, y - offsetY);
      if (want != got) return "at " + std::to_string(x) + "," + std::to_string(y);
    }
  }
  return "";
}

TEST(ComposedWindow, EveryPixelIsTheTopmostVisibleWindowThereWholeAndInParts) {
  plat::InstallGdi();
  WNDCLASSA solid{};
  solid.lpfnWndProc = &SolidProc;
  solid.lpszClassName = "ComposeSolid";
  RegisterClassA(&solid);
  std::mt19937 rng(20261217);
  for (int round = 0; round < 60; ++round) {
    Tree tree(rng);
    RedrawWindow(tree.root(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    plat::RgbaImage whole;
    ASSERT_TRUE(plat::ComposeWindow(tree.root(), whole));
    ASSERT_EQ(whole.width, Tree::kW);
    const std::string wrong = Wrong(whole, tree.root(), RECT{0, 0, Tree::kW, Tree::kH}, 0, 0);
    EXPECT_EQ(wrong, "") << "round " << round << ", the whole window";
    for (int part = 0; part < 3; ++part) {
      const int left = static_cast<int>(rng() % Tree::kW), top = static_cast<int>(rng() % Tree::kH);
      RECT area{left, top, left + 1 + static_cast<int>(rng() % (Tree::kW - left)),
                top + 1 + static_cast<int>(rng() % (Tree::kH - top))};
      plat::RgbaImage piece;
      ASSERT_EQ(plat::ComposeWindowPart(tree.root(), area, piece), plat::ComposedPart::Composed);
      EXPECT_EQ(Wrong(piece, tree.root(), area, area.left, area.top), "") << "round " << round << ", part " << part;
    }
  }
}

}  // namespace
