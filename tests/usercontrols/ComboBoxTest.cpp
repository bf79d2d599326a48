// Combo boxes: the CB_SELECTSTRING prefix rule and exact finds, sorting, owner-drawn fixed
// items (measured, drawn, deleted), items without strings, a drop-down list's text, and the
// dropped width.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

class ComboBoxTest : public ParentedControlTest {
 protected:
  HWND combo(DWORD style, int id = 90) {
    return CreateChild(parent_, "COMBOBOX", "", style, id, {10, 10, 160, 34});
  }
  static void Add(HWND c, const char* t) { SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t)); }
};

struct FindCase {
  UINT msg;
  int after;
  const char* text;
  int expect;
};

TEST_F(ComboBoxTest, FindAndSelectFollowThePrefixRule) {
  HWND c = combo(CBS_DROPDOWNLIST | CBS_SORT);
  for (const char* t : {"Profile B", "adhoc", "Profile", "profile a"}) Add(c, t);
  // Sorted case-insensitively.
  char buf[32];
  SendMessageA(c, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "adhoc");
  SendMessageA(c, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_STREQ(buf, "Profile");
  const FindCase cases[] = {
      {CB_FINDSTRING, -1, "prof", 1},        // first prefix match, case-insensitive
      {CB_FINDSTRING, 1, "prof", 2},         // searching starts after the index given
      {CB_FINDSTRING, 3, "prof", 1},         // and wraps
      {CB_FINDSTRINGEXACT, -1, "PROFILE", 1},
      {CB_FINDSTRINGEXACT, -1, "Prof", CB_ERR},
      {CB_FINDSTRING, -1, "x", CB_ERR},
  };
  for (const FindCase& f : cases) {
    EXPECT_EQ(SendMessageA(c, f.msg, static_cast<WPARAM>(f.after), reinterpret_cast<LPARAM>(f.text)), f.expect)
        << f.text << " after " << f.after;
  }
  EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("profile ")), 2);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  // No match leaves the selection alone.
  EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("zz")), CB_ERR);
  EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
  GetWindowTextA(c, buf, sizeof buf);
  EXPECT_STREQ(buf, "profile a");
}

TEST_F(ComboBoxTest, OwnerDrawFixedIsMeasuredDrawnAndToldOfDeletions) {
  Log().measureHeight = 24;
  HWND c = combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  auto measured = Log().take();
  int measures = 0;
  for (auto& e : measured) measures += e.msg == WM_MEASUREITEM && e.code == ODT_COMBOBOX ? 1 : 0;
  EXPECT_EQ(measures, 2);  // the field and the items
  EXPECT_EQ(SendMessageA(c, CB_GETITEMHEIGHT, 0, 0), 24);
  Add(c, "one");
  Add(c, "two");
  SendMessageA(c, CB_SETITEMDATA, 1, 77);
  SendMessageA(c, CB_SETCURSEL, 1, 0);
  Log().take();
  UpdateWindow(c);
  auto drawn = Log().take();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().msg, static_cast<UINT>(WM_DRAWITEM));
  EXPECT_EQ(drawn.back().id, 1);  // the selected item
  SendMessageA(c, CB_DELETESTRING, 0, 0);
  auto del = Log().take();
  ASSERT_EQ(del.size(), 1u);
  EXPECT_EQ(del[0].msg, static_cast<UINT>(WM_DELETEITEM));
  EXPECT_EQ(del[0].id, 0);
  // Destroying the combo reports what is left.
  DestroyWindow(c);
  auto left = Log().take();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].msg, static_cast<UINT>(WM_DELETEITEM));
  EXPECT_EQ(left[0].item, 77);
}

TEST_F(ComboBoxTest, ItemsWithoutStringsAreTheirValues) {
  HWND c = combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  SendMessageA(c, CB_ADDSTRING, 0, 1001);
  SendMessageA(c, CB_ADDSTRING, 0, 1002);
  EXPECT_EQ(SendMessageA(c, CB_GETITEMDATA, 1, 0), 1002);
  EXPECT_EQ(SendMessageA(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 1002), 1);
  EXPECT_EQ(SendMessageA(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), 1001), 0);
  ULONG_PTR v = 0;
  SendMessageA(c, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(&v));
  EXPECT_EQ(v, 1002u);
}

// The text of a drop-down list is its selected item's, whatever is sent to it; the kinds with
// an edit take the text they are given.
TEST_F(ComboBoxTest, ADropDownListsTextIsItsSelectionOnly) {
  const struct {
    const char* kind;
    DWORD style;
    bool hasEdit;
  } kinds[] = {
      {"drop-down list", CBS_DROPDOWNLIST, false},
      {"owner-drawn drop-down list", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, false},
      {"drop-down", CBS_DROPDOWN, true},
      {"simple", CBS_SIMPLE, true},
  };
  for (const auto& k : kinds) {
    HWND c = combo(k.style);
    for (const char* t : {"1", "6", "11"}) Add(c, t);
    SendMessageA(c, CB_SETCURSEL, 1, 0);
    const LRESULT set = SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("J12"));
    char buf[32] = {};
    GetWindowTextA(c, buf, sizeof buf);
    if (k.hasEdit) {
      EXPECT_EQ(set, TRUE) << k.kind;
      EXPECT_STREQ(buf, "J12") << k.kind;
    } else {
      EXPECT_EQ(set, CB_ERR) << k.kind;
      EXPECT_STREQ(buf, "6") << k.kind << ": the selected item";
      EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), 1) << k.kind;
      // The selected item deleted: no selection, and no text left of it.
      SendMessageA(c, CB_DELETESTRING, 1, 0);
      GetWindowTextA(c, buf, sizeof buf);
      EXPECT_STREQ(buf, "") << k.kind;
      EXPECT_EQ(SendMessageA(c, CB_GETCURSEL, 0, 0), CB_ERR) << k.kind;
    }
    DestroyWindow(c);
  }
}

TEST_F(ComboBoxTest, DroppedWidthIsNeverNarrowerThanTheCombo) {
  HWND c = combo(CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageA(c, CB_GETDROPPEDWIDTH, 0, 0), 150);
  EXPECT_EQ(SendMessageA(c, CB_SETDROPPEDWIDTH, 80, 0), 150);
  EXPECT_EQ(SendMessageA(c, CB_SETDROPPEDWIDTH, 260, 0), 260);
  RECT r{};
  SendMessageA(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.right - r.left, 260);
  RECT combo;
  GetWindowRect(c, &combo);
  EXPECT_GT(r.bottom, combo.bottom);
}

}  // namespace
}  // namespace ctltest
