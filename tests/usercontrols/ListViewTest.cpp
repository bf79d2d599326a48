// List views in report mode: items and columns, owner data through LVN_GETDISPINFO,
// selection and focus with their notifications, clicks and keys, and a focused row painted.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

class ListViewTest : public ParentedControlTest {
 protected:
  HWND list(DWORD style) {
    HWND lv = CreateChild(parent_, WC_LISTVIEW, "", LVS_REPORT | style, 70, {0, 0, 300, 200});
    const char* names[] = {"SSID", "Signal"};
    for (int i = 0; i < 2; ++i) {
      LVCOLUMNA c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.cx = 100;
      c.pszText = const_cast<char*>(names[i]);
      SendMessageA(lv, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    return lv;
  }
  static void Add(HWND lv, int at, const char* text, const char* sub, LPARAM data) {
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = at;
    it.pszText = const_cast<char*>(text);
    it.lParam = data;
    int i = static_cast<int>(SendMessageA(lv, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it)));
    LVITEMA s{};
    s.iSubItem = 1;
    s.pszText = const_cast<char*>(sub);
    SendMessageA(lv, LVM_SETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s));
  }
  static std::string Text(HWND lv, int item, int sub) {
    char buf[64] = "";
    LVITEMA it{};
    it.iSubItem = sub;
    it.pszText = buf;
    it.cchTextMax = sizeof buf;
    SendMessageA(lv, LVM_GETITEMTEXTA, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&it));
    return buf;
  }
};

TEST_F(ListViewTest, ItemsColumnsAndSelectionNotify) {
  HWND lv = list(LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  Add(lv, 0, "home", "80", 11);
  Add(lv, 1, "office", "40", 12);
  Add(lv, 1, "cafe", "20", 13);  // inserted between
  EXPECT_EQ(SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(Text(lv, 1, 0), "cafe");
  EXPECT_EQ(Text(lv, 2, 1), "40");
  EXPECT_EQ(SendMessageA(lv, LVM_GETCOLUMNWIDTH, 1, 0), 100);
  Log().take();
  LVITEMA st{};
  st.state = st.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(lv, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));
  SendMessageA(lv, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&st));
  // Single selection: selecting item 2 takes selection and focus from item 0.
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 2);
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTIONMARK, 0, 0), 2);
  auto changed = Log().codes(WM_NOTIFY);
  EXPECT_EQ(std::count(changed.begin(), changed.end(), static_cast<UINT>(LVN_ITEMCHANGED)), 4);
  SendMessageA(lv, LVM_DELETEITEM, 0, 0);
  EXPECT_EQ(Text(lv, 0, 0), "cafe");
  EXPECT_EQ(SendMessageA(lv, LVM_GETSELECTIONMARK, 0, 0), 1);
  // A column order that is not a permutation is refused.
  int bad[2] = {1, 1};
  EXPECT_FALSE(SendMessageA(lv, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(bad)));
  int swapped[2] = {1, 0};
  EXPECT_TRUE(SendMessageA(lv, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(swapped)));
  LVHITTESTINFO hit{};
  hit.pt = {10, 30};  // first displayed column is now Signal
  EXPECT_EQ(SendMessageA(lv, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.iSubItem, 1);
}

TEST_F(ListViewTest, OwnerDataAsksTheParentForTextAndClicksReportTheCell) {
  HWND lv = list(LVS_OWNERDATA);
  Log().dispInfo = [](int item, int sub) { return "r" + std::to_string(item) + "c" + std::to_string(sub); };
  SendMessageA(lv, LVM_SETITEMCOUNT, 1000, 0);
  EXPECT_EQ(SendMessageA(lv, LVM_GETITEMCOUNT, 0, 0), 1000);
  EXPECT_EQ(Text(lv, 999, 1), "r999c1");
  EXPECT_EQ(Text(lv, 1000, 0), "");  // past the end: nothing asked
  Log().take();
  UpdateWindow(lv);
  auto painted = Log().take();
  // Painting asks only for the visible rows, not the thousand.
  int asked = 0;
  for (auto& e : painted) asked += e.code == static_cast<UINT>(LVN_GETDISPINFO) ? 1 : 0;
  EXPECT_GT(asked, 0);
  EXPECT_LT(asked, 40);

  RECT row{LVIR_BOUNDS, 0, 0, 0};
  ASSERT_TRUE(SendMessageA(lv, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row)));
  const int y = (row.top + row.bottom) / 2;
  plat::ClickAt(lv, 150, y);
  auto clicks = Log().take();
  bool sawClick = false;
  for (auto& e : clicks) {
    if (e.msg == WM_NOTIFY && e.code == static_cast<UINT>(NM_CLICK)) {
      sawClick = true;
      EXPECT_EQ(e.item, 3);
    }
  }
  EXPECT_TRUE(sawClick);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 3);
  SendMessageA(lv, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(150, y));
  auto dbl = Log().codes(WM_NOTIFY);
  EXPECT_NE(std::find(dbl.begin(), dbl.end(), static_cast<UINT>(NM_DBLCLK)), dbl.end());
  // Keys move selection and focus together, and End scrolls the last row into view.
  SendMessageA(lv, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED), 4);
  SendMessageA(lv, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(SendMessageA(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 999);
  const LRESULT top = SendMessageA(lv, LVM_GETTOPINDEX, 0, 0);
  EXPECT_EQ(top + SendMessageA(lv, LVM_GETCOUNTPERPAGE, 0, 0), 1000);
}

TEST_F(ListViewTest, FocusedSelectedRowIsPaintedInTheHighlight) {
  HWND lv = list(LVS_SINGLESEL);
  SendMessageA(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
               LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  Add(lv, 0, "a", "1", 0);
  Add(lv, 1, "b", "2", 0);
  SetFocus(lv);
  SendMessageA(lv, WM_KEYDOWN, VK_DOWN, 0);  // the first row
  SendMessageA(lv, WM_KEYDOWN, VK_DOWN, 0);  // the second row
  RECT row{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  const int y = (row.top + row.bottom) / 2;
  EXPECT_TRUE(Near(PixelAt(lv, 180, y), GetSysColor(COLOR_HIGHLIGHT)));  // full row: the second column too
  RECT first{LVIR_BOUNDS, 0, 0, 0};
  SendMessageA(lv, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  EXPECT_TRUE(Near(PixelAt(lv, 180, (first.top + first.bottom) / 2), GetSysColor(COLOR_WINDOW)));
  // Past the last column, below the rows: window colour with the grid line at the row edge.
  EXPECT_TRUE(Near(PixelAt(lv, 250, row.bottom + 5), GetSysColor(COLOR_WINDOW)));
  EXPECT_TRUE(Near(PixelAt(lv, 250, row.bottom - 1), GetSysColor(COLOR_BTNFACE)));
}

}  // namespace
}  // namespace ctltest
