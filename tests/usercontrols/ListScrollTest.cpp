// List boxes and list views keep their vertical bar in step with their items and top index,
// scroll on WM_VSCROLL (every code), on the wheel (partial turns add up) and on their own bar
// under the pointer.
#include "../user/UiThread.h"
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

SCROLLINFO BarOf(HWND hwnd) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(hwnd, SB_VERT, &si);
  return si;
}

bool HasBar(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL) != 0; }

LRESULT Top(HWND lb) { return SendMessageA(lb, LB_GETTOPINDEX, 0, 0); }

class ListScrollTest : public ParentedControlTest {
 protected:
  // 80 px of client with 20 px rows: a page of four.
  HWND listBox(DWORD style = 0, int items = 0) {
    HWND lb = CreateChild(parent_, "LISTBOX", "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT | style, 40, RECT{0, 0, 120, 80});
    SendMessageA(lb, LB_SETITEMHEIGHT, 0, 20);
    for (int i = 0; i < items; ++i) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
    return lb;
  }
  void wheel(HWND target, int delta) {
    SetForegroundWindow(parent_);
    SetFocus(target);
    plat::InjectMouseWheel(delta, 60, 60);
    plat::PumpPending();
  }
};

TEST_F(ListScrollTest, ListBoxBarComesWithOverflowAndFollowsTheTopIndex) {
  HWND lb = listBox();
  EXPECT_FALSE(HasBar(lb)) << "an empty list shows no bar";
  for (int i = 0; i < 4; ++i) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
  EXPECT_FALSE(HasBar(lb)) << "four rows fit the page";
  SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("e"));
  ASSERT_TRUE(HasBar(lb));
  SCROLLINFO si = BarOf(lb);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 4);
  EXPECT_EQ(si.nPage, 4u);
  EXPECT_EQ(si.nPos, 0);
  // The top goes no further than leaves the last row at the bottom.
  SendMessageA(lb, LB_SETTOPINDEX, 4, 0);
  EXPECT_EQ(Top(lb), 1);
  EXPECT_EQ(BarOf(lb).nPos, 1);
  SendMessageA(lb, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(Top(lb), 0) << "the selection is scrolled into view";
  EXPECT_EQ(BarOf(lb).nPos, 0);
  SendMessageA(lb, LB_DELETESTRING, 0, 0);
  EXPECT_FALSE(HasBar(lb));
  SendMessageA(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(HasBar(lb));

  HWND kept = listBox(LBS_DISABLENOSCROLL);
  EXPECT_TRUE(HasBar(kept)) << "LBS_DISABLENOSCROLL keeps the bar, disabled";
  EXPECT_TRUE(plat::FrameLookOf(kept).bars[SB_VERT].disabled);
}

TEST_F(ListScrollTest, ListBoxScrollCodesAndKeys) {
  HWND lb = listBox(0, 20);  // top runs 0..16
  const struct {
    WPARAM wParam;
    LRESULT top;
  } steps[] = {
      {SB_LINEDOWN, 1},  {SB_PAGEDOWN, 5},  {SB_BOTTOM, 16},      {SB_LINEDOWN, 16},
      {SB_PAGEUP, 12},   {SB_LINEUP, 11},   {SB_TOP, 0},          {SB_LINEUP, 0},
      {MAKEWPARAM(SB_THUMBTRACK, 9), 9},    {MAKEWPARAM(SB_THUMBPOSITION, 30), 16},
      {SB_ENDSCROLL, 16},
  };
  for (const auto& st : steps) {
    SendMessageA(lb, WM_VSCROLL, st.wParam, 0);
    EXPECT_EQ(Top(lb), st.top) << "code " << LOWORD(st.wParam);
    EXPECT_EQ(BarOf(lb).nPos, st.top);
  }
  SendMessageA(lb, WM_VSCROLL, SB_TOP, 0);
  SendMessageA(lb, LB_SETCURSEL, 3, 0);
  SendMessageA(lb, WM_KEYDOWN, VK_DOWN, 0);  // row 4 lies below the page
  EXPECT_EQ(Top(lb), 1);
  SendMessageA(lb, WM_KEYDOWN, VK_NEXT, 0);  // a page on: row 7
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 7);
  EXPECT_EQ(Top(lb), 4);
  SendMessageA(lb, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(Top(lb), 16);
  EXPECT_EQ(BarOf(lb).nPos, 16);
}

TEST_F(ListScrollTest, WheelScrollsThreeLinesANotchAndPartialTurnsAddUp) {
  HWND lb = listBox(0, 20);
  const struct {
    int delta;
    LRESULT top;
  } turns[] = {
      {-120, 3},  // a notch towards the user: three rows down
      {-40, 4},   // a third of a notch: one row
      {-20, 4},   // not yet a row
      {-20, 5},   // with the rest it is
      {40, 4},    // the other way starts afresh
      {360, 0},   // no further than the top
  };
  for (const auto& t : turns) {
    wheel(lb, t.delta);
    EXPECT_EQ(Top(lb), t.top) << "delta " << t.delta;
  }
  EXPECT_EQ(BarOf(lb).nPos, 0);
}

class ListViewScrollTest : public ListScrollTest {
 protected:
  HWND listView(DWORD style, int rows) {
    HWND lv = CreateChild(parent_, WC_LISTVIEW, "", LVS_REPORT | style, 70, RECT{0, 0, 300, 200});
    LVCOLUMNA c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.cx = 120;
    c.pszText = const_cast<char*>("SSID");
    SendMessageA(lv, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&c));
    for (int i = 0; i < rows; ++i) {
      LVITEMA it{};
      it.mask = LVIF_TEXT;
      it.iItem = i;
      it.pszText = const_cast<char*>("net");
      SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    }
    return lv;
  }
  static LRESULT TopOf(HWND lv) { return SendMessageA(lv, LVM_GETTOPINDEX, 0, 0); }
};

TEST_F(ListViewScrollTest, BarFollowsRowsAndEveryWayOfScrolling) {
  HWND few = listView(0, 2);
  EXPECT_FALSE(HasBar(few)) << "two rows need no bar";
  HWND lv = listView(0, 40);
  ASSERT_TRUE(HasBar(lv)) << "the list adds its bar itself";
  const int page = static_cast<int>(SendMessageA(lv, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(page, 2);
  const int last = 40 - page;
  SCROLLINFO si = BarOf(lv);
  EXPECT_EQ(si.nMax, 39);
  EXPECT_EQ(si.nPage, static_cast<UINT>(page));
  EXPECT_EQ(si.nPos, 0);

  SendMessageA(lv, LVM_ENSUREVISIBLE, 20, FALSE);
  EXPECT_EQ(TopOf(lv), 20 - page + 1);
  EXPECT_EQ(BarOf(lv).nPos, 20 - page + 1);
  SendMessageA(lv, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
  EXPECT_EQ(TopOf(lv), 7);
  SendMessageA(lv, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(TopOf(lv), last);
  SendMessageA(lv, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(TopOf(lv), last - page);
  // LVM_SCROLL takes pixels and rounds them to whole rows.
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
  const int rowH = row.bottom - row.top;
  SendMessageA(lv, WM_VSCROLL, SB_TOP, 0);
  EXPECT_TRUE(SendMessageA(lv, LVM_SCROLL, 0, rowH * 2 + rowH / 2 + 1));
  EXPECT_EQ(TopOf(lv), 3);
  SendMessageA(lv, LVM_SCROLL, 0, -(rowH + rowH / 3));
  EXPECT_EQ(TopOf(lv), 2);
  wheel(lv, -120);
  EXPECT_EQ(TopOf(lv), 5);
  wheel(lv, 60);
  wheel(lv, 60);
  EXPECT_EQ(TopOf(lv), 2);
  EXPECT_EQ(BarOf(lv).nPos, 2);
  SendMessageA(lv, LVM_DELETEALLITEMS, 0, 0);
  EXPECT_FALSE(HasBar(lv));
  EXPECT_EQ(TopOf(lv), 0);

  HWND fixed = listView(LVS_NOSCROLL, 40);
  EXPECT_FALSE(HasBar(fixed)) << "LVS_NOSCROLL lists have no bar";
}

TEST_F(ListViewScrollTest, OwnerDataCountSetsTheRange) {
  HWND lv = listView(LVS_OWNERDATA, 0);
  EXPECT_FALSE(HasBar(lv));
  SendMessageA(lv, LVM_SETITEMCOUNT, 500, 0);
  EXPECT_EQ(BarOf(lv).nMax, 499);
  SendMessageA(lv, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(BarOf(lv).nPos, 500 - static_cast<int>(SendMessageA(lv, LVM_GETCOUNTPERPAGE, 0, 0)));
  SendMessageA(lv, LVM_SETITEMCOUNT, 10, 0);
  EXPECT_EQ(TopOf(lv), 10 - std::min<LRESULT>(10, SendMessageA(lv, LVM_GETCOUNTPERPAGE, 0, 0)));
}

// The list's own bar under the pointer: its arrow and thumb scroll it.
class ListBarInputTest : public ControlTest {};

TEST_F(ListBarInputTest, ArrowAndThumbOfAListBoxBarScrollTheList) {
  auto ui = std::make_unique<usertest::UiThread>();
  HWND parent = nullptr, lb = nullptr;
  ui->run([&] {
    parent = CreateParent();  // client at (50, 50)
    SetForegroundWindow(parent);
    lb = CreateChild(parent, "LISTBOX", "", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 40, RECT{0, 0, 120, 100});
    SendMessageA(lb, LB_SETITEMHEIGHT, 0, 20);
    for (int i = 0; i < 25; ++i) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  });
  // The bar: x 153..170 on screen, y 50..150; 66 px track, page 5 of 25 rows: a 13 px thumb
  // with 53 px of travel over 20 top positions.
  const auto click = [](int x, int y) {
    plat::InjectMouseMove(x, y);
    plat::InjectMouseButton(VK_LBUTTON, true, x, y);
    sim::Clock::get().runUntilIdle();
    plat::InjectMouseButton(VK_LBUTTON, false, x, y);
    sim::Clock::get().runUntilIdle();
  };
  LRESULT top = -1;
  const auto readTop = [&] {
    ui->run([&] { top = Top(lb); });
    return top;
  };
  click(161, 145);  // down arrow
  EXPECT_EQ(readTop(), 1);
  sim::Clock::get().advance(1000);
  // Drag the thumb (now at 67 + 53 / 20) down by half its travel.
  plat::InjectMouseMove(161, 72);
  plat::InjectMouseButton(VK_LBUTTON, true, 161, 72);
  sim::Clock::get().runUntilIdle();
  plat::InjectMouseMove(161, 72 + 27);
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(readTop(), 11) << "follows the thumb while it moves";
  plat::InjectMouseButton(VK_LBUTTON, false, 161, 72 + 27);
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(readTop(), 11);
  SCROLLINFO si{};
  ui->run([&] { si = BarOf(lb); });
  EXPECT_EQ(si.nPos, 11);
  ui->run([&] { DestroyWindow(parent); });
  ui.reset();
}

}  // namespace
}  // namespace ctltest
