// List boxes: owner-drawn lists measured and drawn by their owner (whole items on paint, single
// items on selection and focus changes), lists of values, WM_DELETEITEM on every way an item
// goes, and the plain list's own painting and notifications.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

// One WM_DRAWITEM as the fixture's hook saw it. The values are copied out because the
// DRAWITEMSTRUCT belongs to the sender and is good only while the message is handled. A test
// triggers some drawing, then compares the collected records in the order they came.
struct Drawn {
  UINT item;
  UINT action;
  UINT state;
  LONG top;
  ULONG_PTR data;
};

// Child list boxes live on the base fixture's parent window, and the hook set here catches that
// parent's owner-draw messages. Draw requests are taken in every test, measure requests only while
// variableHeights_ is set; the rest fall through to the log and its own answers.
class ListBoxTest : public ParentedControlTest {
 protected:
  void SetUp() override {
    ParentedControlTest::SetUp();
    // Owner-draw requests in full: the parent log keeps only a summary.
    Log().hook = [this](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
      if (msg == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        drawn_.push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem.top, dis->itemData});
        *result = TRUE;
        return true;
      }
      if (msg == WM_MEASUREITEM && variableHeights_) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measured_.push_back({mis->itemID, mis->itemData});
        // The height follows from the item's value, so a wrong height shows which item was mixed
        // up: value 5 gives 15, value 20 gives 30.
        mis->itemHeight = static_cast<UINT>(10 + mis->itemData);
        *result = TRUE;
        return true;
      }
      return false;
    };
  }
  void TearDown() override {
    // The hook holds this fixture's address, so it is dropped before the base teardown and cannot
    // outlive the members it writes to.
    Log().hook = nullptr;
    ParentedControlTest::TearDown();
  }
  // The default rectangle gives a list 100 px wide and 70 px high; the row counts and pixel
  // positions in the tests rest on that size.
  HWND list(DWORD style, RECT r = {10, 10, 110, 80}) { return CreateChild(parent_, "LISTBOX", "", style, 40, r); }
  // Empties the record as it returns it, so each call covers only the drawing since the last one.
  std::vector<Drawn> takeDrawn() { return std::exchange(drawn_, {}); }

  std::vector<Drawn> drawn_;
  bool variableHeights_ = false;
  std::vector<std::pair<UINT, ULONG_PTR>> measured_;
};

TEST_F(ListBoxTest, FixedOwnerDrawnListIsMeasuredOnceAndDrawsItsVisibleItems) {
  // Must come before the list is created, since a fixed-height list asks for its one height during
  // creation.
  Log().measureHeight = 20;
  HWND lb = list(LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT);
  auto created = Log().take();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].msg, static_cast<UINT>(WM_MEASUREITEM));
  EXPECT_EQ(created[0].code, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(created[0].id, 0);
  for (LPARAM v : {11, 12, 13, 14, 15}) SendMessageA(lb, LB_ADDSTRING, 0, v);
  EXPECT_EQ(Log().codes(WM_MEASUREITEM), std::vector<UINT>{});  // fixed: never again
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0), 20);
  // Without LBS_HASSTRINGS an item is its value.
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMDATA, 2, 0), 13);
  // The list copies the raw value into the LB_GETTEXT buffer, not characters, so the buffer must
  // hold a whole ULONG_PTR.
  ULONG_PTR value = 0;
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXTLEN, 2, 0), static_cast<LRESULT>(sizeof value));
  EXPECT_EQ(SendMessageA(lb, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&value)), static_cast<LRESULT>(sizeof value));
  EXPECT_EQ(value, 13u);
  // A start of -1 searches from the first item. The values run from 11, so 14 is found at index 3.
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 14), 3);
  EXPECT_EQ(SendMessageA(lb, LB_FINDSTRING, static_cast<WPARAM>(-1), 99), LB_ERR);

  SendMessageA(lb, LB_SETCURSEL, 1, 0);
  // Drops whatever filling and selecting drew, leaving only the full repaint to be counted.
  takeDrawn();
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  // 70 px of client: rows at 0, 20, 40 and the part-visible one at 60.
  auto d = takeDrawn();
  ASSERT_EQ(d.size(), 4u);
  for (size_t i = 0; i < d.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].item, i);
    EXPECT_EQ(d[i].action, static_cast<UINT>(ODA_DRAWENTIRE));
    EXPECT_EQ(d[i].top, static_cast<LONG>(20 * i));
    EXPECT_EQ(d[i].data, 11 + i);
    EXPECT_EQ((d[i].state & ODS_SELECTED) != 0, i == 1);
  }
  // Three whole 20 px rows fit in 70 px, so with five items the top can go to 5 - 3 = 2 and this
  // request is not cut short.
  SendMessageA(lb, LB_SETTOPINDEX, 2, 0);
  UpdateWindow(lb);
  d = takeDrawn();
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d[0].item, 2u);
  EXPECT_EQ(d[0].top, 0);
}

TEST_F(ListBoxTest, VariableOwnerDrawnListMeasuresEachItemAsItComes) {
  variableHeights_ = true;
  HWND lb = list(LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT);
  EXPECT_TRUE(measured_.empty());
  SendMessageA(lb, LB_ADDSTRING, 0, 5);       // 15 high
  SendMessageA(lb, LB_ADDSTRING, 0, 20);      // 30 high
  SendMessageA(lb, LB_INSERTSTRING, 0, 1);    // 11 high, now first
  // Each pair holds the index at the time of insertion, so 0 appears twice. The final order is 1,
  // 5, 20, with heights 11, 15 and 30.
  EXPECT_EQ(measured_, (std::vector<std::pair<UINT, ULONG_PTR>>{{0, 5}, {1, 20}, {0, 1}}));
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMHEIGHT, 0, 0), 11);
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMHEIGHT, 2, 0), 30);
  EXPECT_EQ(SendMessageA(lb, LB_GETITEMHEIGHT, 7, 0), LB_ERR);
  RECT r{};
  ASSERT_EQ(SendMessageA(lb, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  EXPECT_EQ(r.top, 11 + 15);
  EXPECT_EQ(r.bottom, 11 + 15 + 30);
  // A click lands on the item under it, whatever the heights above.
  SendMessageA(lb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 11 + 15 + 2));
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
}

TEST_F(ListBoxTest, SelectionAndFocusChangesRedrawOnlyTheItemsConcerned) {
  HWND lb = list(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY);
  for (const char* t : {"home", "office", "cafe", "lab"}) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // Gets the pending whole-item painting out of the way; otherwise it could mix with the
  // single-item draws checked below.
  UpdateWindow(lb);
  SendMessageA(lb, LB_SETCURSEL, 1, 0);
  takeDrawn();
  Log().take();
  SendMessageA(lb, LB_SETCURSEL, 3, 0);
  // No UpdateWindow comes before this: the two items are drawn within LB_SETCURSEL itself, the old
  // one first.
  auto d = takeDrawn();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].item, 1u);  // the old one, unselected
  EXPECT_EQ(d[0].action, static_cast<UINT>(ODA_SELECT));
  EXPECT_EQ(d[0].state & ODS_SELECTED, 0u);
  EXPECT_EQ(d[1].item, 3u);
  EXPECT_EQ(d[1].action, static_cast<UINT>(ODA_SELECT));
  EXPECT_NE(d[1].state & ODS_SELECTED, 0u);
  // The program's own selection is not reported; the user's is.
  EXPECT_EQ(Log().codes(WM_COMMAND), std::vector<UINT>{});
  SetFocus(lb);
  d = takeDrawn();
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].item, 3u);
  EXPECT_EQ(d[0].action, static_cast<UINT>(ODA_FOCUS));
  EXPECT_EQ(d[0].state & (ODS_FOCUS | ODS_SELECTED), static_cast<UINT>(ODS_FOCUS | ODS_SELECTED));
  // Clears the log of what taking the focus reported, so the key press alone accounts for the next
  // notification.
  Log().take();
  SendMessageA(lb, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Log().codes(WM_COMMAND), std::vector<UINT>{LBN_SELCHANGE});
  SendMessageA(lb, WM_KEYDOWN, VK_HOME, 0);
  SendMessageA(lb, WM_KEYDOWN, VK_UP, 0);  // already at the top: nothing
  // Home moves from item 2 to 0 and reports once; the Up after it changes nothing and adds no
  // second code.
  EXPECT_EQ(Log().codes(WM_COMMAND), std::vector<UINT>{LBN_SELCHANGE});
  char text[16] = "";
  SendMessageA(lb, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_STREQ(text, "home");
}

TEST_F(ListBoxTest, EmptyFocusedOwnerDrawnListDrawsOnlyTheFocus) {
  HWND lb = list(LBS_OWNERDRAWFIXED);
  SetFocus(lb);
  takeDrawn();
  InvalidateRect(lb, nullptr, TRUE);
  UpdateWindow(lb);
  auto d = takeDrawn();
  ASSERT_EQ(d.size(), 1u);
  // With no items there is no index to pass, so the owner gets -1 and must not use it to look up
  // an item.
  EXPECT_EQ(d[0].item, static_cast<UINT>(-1));
  EXPECT_EQ(d[0].action, static_cast<UINT>(ODA_FOCUS));
  EXPECT_NE(d[0].state & ODS_FOCUS, 0u);
}

// Which removed items the owner hears of: all of an owner-drawn list, those holding a value
// of a plain one.
TEST_F(ListBoxTest, DeleteItemReachesTheOwnerForEveryWayAnItemGoes) {
  struct Case {
    DWORD style;
    // Base for the item data: with 9 the four items hold 9, 10, 11 and 12, while 0 leaves all of
    // them at zero.
    ULONG_PTR data;
    bool told;
  } cases[] = {
      {LBS_OWNERDRAWFIXED, 0, true},
      {LBS_OWNERDRAWFIXED, 9, true},
      {0, 0, false},
      {0, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " data " << c.data);
    HWND lb = list(c.style | LBS_HASSTRINGS);
    for (const char* t : {"a", "b", "c", "d"}) {
      int i = static_cast<int>(SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t)));
      SendMessageA(lb, LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(c.data ? c.data + i : 0));
    }
    // Creating an owner-drawn list logs a WM_MEASUREITEM, which would spoil the exact count below.
    Log().take();
    EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 1, 0), 3);
    // Three items remain, so index 5 is refused, and the single message expected below shows that
    // a refused delete tells the owner nothing.
    EXPECT_EQ(SendMessageA(lb, LB_DELETESTRING, 5, 0), LB_ERR);
    auto gone = Log().take();
    if (c.told) {
      ASSERT_EQ(gone.size(), 1u);
      EXPECT_EQ(gone[0].msg, static_cast<UINT>(WM_DELETEITEM));
      EXPECT_EQ(gone[0].code, static_cast<UINT>(ODT_LISTBOX));
      EXPECT_EQ(gone[0].id, 1);
      // The message carries the item's own data: item 1 of the base 9 case reports 10.
      EXPECT_EQ(gone[0].item, static_cast<int>(c.data ? c.data + 1 : 0));
    } else {
      EXPECT_TRUE(gone.empty());
    }
    SendMessageA(lb, LB_RESETCONTENT, 0, 0);
    // One message for each of the three items left after the single delete.
    EXPECT_EQ(Log().codes(WM_DELETEITEM).size(), c.told ? 3u : 0u);
    SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    SendMessageA(lb, LB_SETITEMDATA, 0, static_cast<LPARAM>(c.data));
    // The list still holds one item here, so destroying the window has to report it too.
    DestroyWindow(lb);
    EXPECT_EQ(Log().codes(WM_DELETEITEM).size(), c.told ? 1u : 0u);
  }
}

TEST_F(ListBoxTest, PlainListPaintsItsItemsWithTheSelectionHighlighted) {
  HWND lb = list(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
  for (const char* t : {"home", "office", "cafe"}) SendMessageA(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  // The row height of a plain list is not set by the test, so the click and pixel positions are
  // worked out from the real rectangle.
  RECT second{};
  SendMessageA(lb, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  ASSERT_GT(second.bottom, second.top);
  // A click selects and reports; the item is then painted in the highlight colour.
  plat::ClickAt(lb, 60, (second.top + second.bottom) / 2);
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(Log().codes(WM_COMMAND), (std::vector<UINT>{LBN_SETFOCUS, LBN_SELCHANGE}));
  // x = 95 lies near the right edge of the 100 px list, clear of the short text, so the pixel
  // shows the row's background.
  EXPECT_TRUE(Near(PixelAt(lb, 95, second.top + 1), GetSysColor(COLOR_HIGHLIGHT), 8));
  EXPECT_TRUE(Near(PixelAt(lb, 95, second.bottom + 3), GetSysColor(COLOR_WINDOW), 8));
  EXPECT_EQ(SendMessageA(lb, LB_SETCURSEL, 7, 0), LB_ERR);
  // The refused index 7 does not leave item 1 selected: the selection is gone afterwards.
  EXPECT_EQ(SendMessageA(lb, LB_GETCURSEL, 0, 0), LB_ERR);
}

}  // namespace
}  // namespace ctltest
