// The list a drop-down combo opens: how the mouse, the keys and CB_SHOWDROPDOWN open and close
// it and in which order the parent hears of it, where it shows and how tall, how it scrolls,
// how an owner-drawn combo paints its items in it, and Enter / Escape inside a dialog.
#include <algorithm>
#include <memory>

#include "../user/UiThread.h"
#include "ControlTestSupport.h"
#include "platform/res/ResourceModel.h"

namespace ctltest {
namespace {

// Differs from IDOK (1) and IDCANCEL (2), so the combo's own WM_COMMANDs cannot end the dialog of
// the last test.
constexpr int kComboId = 7;
// Six distinct initials, so one typed letter names one item: 'd' finds "delta", index 3. No style
// used here sorts, so an item's index is its place in this array.
const char* const kNames[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};

// Each test calls make() first, then injects input from the test thread or sends messages through
// on(). The windows belong to the thread behind ui_, so whatever touches them, their focus or
// their capture has to run there. The input helpers end in idle(), which lets the simulated clock
// run until the injected events are handled; the checks that follow can then read the state
// directly. Geometry is read from the live windows, so the points follow the font and item height
// in use.
class ComboDropTest : public ControlTest {
 public:  // the cases' actions drive the fixture
  void SetUp() override {
    ControlTest::SetUp();
    ui_ = std::make_unique<usertest::UiThread>();
  }
  void TearDown() override {
    // Hooks capture locals of the test body by reference, and those are gone by now. The hook has
    // to go before DestroyWindow below sends the parent more messages.
    Log().hook = nullptr;
    // Only the thread that created a window may destroy it, so this runs before the thread is
    // released. parent_ is null if a test never called make().
    ui_->run([&] {
      if (parent_) DestroyWindow(parent_);
    });
    ui_.reset();
    ControlTest::TearDown();
  }

  // A combo of `items` items ("alpha", ... then "item N"), created 140 px tall: its list has the
  // room below the field. The first item is current and the combo has the focus.
  HWND make(DWORD style, int items = 6, RECT r = {10, 10, 160, 150}) {
    // A test may call this once per case: the previous parent goes first and takes its combo and
    // button with it, so handles from an earlier call are dead.
    ui_->run([&] {
      if (parent_) DestroyWindow(parent_);
      parent_ = CreateParent();  // client at (50, 50)
      SetForegroundWindow(parent_);
      combo_ = CreateChild(parent_, "COMBOBOX", "", style, kComboId, r);
      other_ = CreateChild(parent_, "BUTTON", "other", BS_PUSHBUTTON, 8, RECT{200, 200, 260, 220});
      // An owner-drawn combo without CBS_HASSTRINGS keeps the LPARAM itself as the item, so it is
      // given a number instead of a text pointer. Either way item i ends up with the item data
      // 1000 + i, which the owner-draw test relies on.
      const bool strings = !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
      for (int i = 0; i < items; ++i) {
        std::string name = i < 6 ? kNames[i] : "item " + std::to_string(i);
        LRESULT at = strings ? SendMessageA(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()))
                             : SendMessageA(combo_, CB_ADDSTRING, 0, 1000 + i);
        if (strings) SendMessageA(combo_, CB_SETITEMDATA, static_cast<WPARAM>(at), 1000 + i);
      }
      SendMessageA(combo_, CB_SETCURSEL, 0, 0);
      SetFocus(combo_);
    });
    // Drops what creation, filling and the focus change logged, so that a test sees only what its
    // own actions cause.
    Log().take();
    return combo_;
  }

  // Runs f on the UI thread and hands its result back. The result is assigned to a
  // default-constructed local, so f must return a value; for calls without one, use ui_->run
  // directly.
  template <class F>
  auto on(F f) {
    decltype(f()) out{};
    ui_->run([&] { out = f(); });
    return out;
  }
  LRESULT send(UINT msg, WPARAM w = 0, LPARAM l = 0) {
    return on([&] { return SendMessageA(combo_, msg, w, l); });
  }
  static void idle() { sim::Clock::get().runUntilIdle(); }

  // Asks the combo each time instead of keeping the handle, since make() replaces the combo and
  // its list. cbSize must be set or the query is refused.
  HWND list() {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    send(CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info.hwndList;
  }
  RECT rectOf(HWND h) {
    return on([&] {
      RECT r{};
      GetWindowRect(h, &r);
      return r;
    });
  }
  bool dropped() { return send(CB_GETDROPPEDSTATE) != 0; }
  int current() { return static_cast<int>(send(CB_GETCURSEL)); }
  LRESULT sendList(UINT msg, WPARAM w = 0, LPARAM l = 0) {
    // Looked up before entering the lambda: list() goes through on() itself and would otherwise
    // nest one run inside another.
    HWND lb = list();
    return on([&] { return SendMessageA(lb, msg, w, l); });
  }
  bool listVisible() {
    HWND lb = list();
    return on([&] { return IsWindowVisible(lb) != FALSE; });
  }
  // The highlighted row of the list, which follows the mouse and the keys. current() is the
  // combo's selection, which a cancelled drop leaves as it was.
  int hot() { return static_cast<int>(sendList(LB_GETCURSEL)); }
  int top() { return static_cast<int>(sendList(LB_GETTOPINDEX)); }
  int rowHeight() { return static_cast<int>(send(CB_GETITEMHEIGHT, 0)); }

  // Screen points: the middle of the field, of the arrow button, of a visible row of the list.
  POINT field() {
    RECT r = rectOf(combo_);
    return POINT{r.left + 20, (r.top + r.bottom) / 2};
  }
  POINT arrow() {
    RECT r = rectOf(combo_);
    return POINT{r.right - 10, (r.top + r.bottom) / 2};
  }
  // visibleRow counts from the top of the view, not from item 0: with the list scrolled to item
  // 10, row(0) is item 10. The 1 skips the border. With rows 16 px high, row(2) lies 1 + 32 + 8 =
  // 41 px below the list's top.
  POINT row(int visibleRow) {
    RECT r = rectOf(list());
    return POINT{r.left + 20, r.top + 1 + visibleRow * rowHeight() + rowHeight() / 2};
  }

  static void move(POINT p) {
    plat::InjectMouseMove(p.x, p.y);
    idle();
  }
  static void press(POINT p) {
    plat::InjectMouseMove(p.x, p.y);
    plat::InjectMouseButton(VK_LBUTTON, true, p.x, p.y);
    idle();
  }
  static void release(POINT p) {
    plat::InjectMouseButton(VK_LBUTTON, false, p.x, p.y);
    idle();
  }
  static void click(POINT p) {
    press(p);
    release(p);
    // Far apart in time: the next press is no double click.
    sim::Clock::get().advance(1000);
  }
  static void key(UINT vk) {
    plat::InjectKey(vk, true);
    plat::InjectKey(vk, false);
    idle();
  }
  // Alt stays down around the whole key press, so the key arrives as a system key; that is what
  // tells Alt+Down from a plain Down.
  static void altKey(UINT vk) {
    plat::InjectKey(VK_MENU, true);
    plat::InjectKey(vk, true);
    plat::InjectKey(vk, false);
    plat::InjectKey(VK_MENU, false);
    idle();
  }
  // The combo notifications the parent heard (focus changes left out).
  static std::vector<UINT> heard() {
    std::vector<UINT> out;
    for (UINT c : Log().codes(WM_COMMAND)) {
      // BN_CLICKED is 0, which no combo notification uses, so dropping it hides only button
      // clicks.
      if (c != CBN_SETFOCUS && c != CBN_KILLFOCUS && c != BN_CLICKED) out.push_back(c);
    }
    return out;
  }

  std::unique_ptr<usertest::UiThread> ui_;
  HWND parent_ = nullptr;
  HWND combo_ = nullptr;
  // A second control that can take the focus away from the combo.
  HWND other_ = nullptr;
};

// The selection change is reported last, after the list has closed.
const std::vector<UINT> kPicked{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE};
// Picking the item that is already current still ends with CBN_SELENDOK, but no change is
// reported.
const std::vector<UINT> kPickedSame{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP};
const std::vector<UINT> kCancelled{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP};

TEST_F(ComboDropTest, OpenThenPickOrCancelNotifiesInOrder) {
  struct Case {
    const char* name;
    DWORD kind;
    // The lambdas capture nothing and get the fixture as an argument, so the table does not depend
    // on `this`.
    std::function<void(ComboDropTest&)> act;
    std::vector<UINT> expect;
    int current;
  };
  const Case cases[] = {
      {"click the field, then an item", CBS_DROPDOWNLIST,
       [](ComboDropTest& t) { click(t.field()); click(t.row(2)); }, kPicked, 2},
      {"press the field, drag onto an item, release", CBS_DROPDOWNLIST,
       [](ComboDropTest& t) {
         // The button stays down throughout. Row 1 is only passed over; the row under the release
         // is the one picked.
         press(t.field());
         move(t.row(1));
         move(t.row(3));
         release(t.row(3));
       },
       kPicked, 3},
      {"click the arrow of a drop-down, then an item", CBS_DROPDOWN,
       [](ComboDropTest& t) { click(t.arrow()); click(t.row(4)); }, kPicked, 4},
      {"click the same item", CBS_DROPDOWNLIST, [](ComboDropTest& t) { click(t.field()); click(t.row(0)); },
       kPickedSame, 0},
      {"F4, Down, Down, Enter", CBS_DROPDOWNLIST,
       [](ComboDropTest&) {
         // The list opens on item 0, so two Downs reach item 2.
         key(VK_F4);
         key(VK_DOWN);
         key(VK_DOWN);
         key(VK_RETURN);
       },
       kPicked, 2},
      {"Alt+Down, End, Alt+Up", CBS_DROPDOWNLIST,
       [](ComboDropTest&) {
         altKey(VK_DOWN);
         // End goes to the last of the six items, index 5, and Alt+Up then closes the list as a
         // pick, not as a cancel.
         key(VK_END);
         altKey(VK_UP);
       },
       kPicked, 5},
      {"F4, type d, Enter", CBS_DROPDOWNLIST,
       [](ComboDropTest&) {
         key(VK_F4);
         plat::InjectChar('d');
         idle();
         key(VK_RETURN);
       },
       kPicked, 3},
      {"F4, Down, Escape", CBS_DROPDOWNLIST,
       [](ComboDropTest&) {
         key(VK_F4);
         key(VK_DOWN);
         key(VK_ESCAPE);
       },
       kCancelled, 0},
      {"hover an item, click outside", CBS_DROPDOWNLIST,
       [](ComboDropTest& t) {
         click(t.field());
         move(t.row(3));
         // Clear of the combo and its list, whose right edge is at 50 + 160 = 210, and of the
         // other button, which ends at (310, 270).
         click(POINT{400, 320});
       },
       kCancelled, 0},
      {"hover an item, click the arrow again", CBS_DROPDOWN,
       [](ComboDropTest& t) {
         click(t.arrow());
         move(t.row(3));
         click(t.arrow());
       },
       kCancelled, 0},
      {"hover an item, the focus moves away", CBS_DROPDOWNLIST,
       [](ComboDropTest& t) {
         click(t.field());
         move(t.row(3));
         // SetFocus works only on windows of the calling thread, hence the trip to the UI thread.
         t.ui_->run([&] { SetFocus(t.other_); });
       },
       kCancelled, 0},
      {"CB_SHOWDROPDOWN TRUE then FALSE", CBS_DROPDOWNLIST,
       [](ComboDropTest& t) {
         t.send(CB_SHOWDROPDOWN, TRUE);
         move(t.row(2));
         t.send(CB_SHOWDROPDOWN, FALSE);
       },
       kCancelled, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make(c.kind | WS_VSCROLL);
    c.act(*this);
    EXPECT_EQ(heard(), c.expect);
    EXPECT_FALSE(dropped());
    EXPECT_FALSE(listVisible());
    EXPECT_EQ(current(), c.current);
    // Capture and focus are kept per thread, so asking from the test thread would answer for the
    // wrong one.
    EXPECT_EQ(on([&] { return GetCapture(); }), nullptr) << "the capture goes with the list";
    // The expectation comes from the case's name: the combo must keep the focus unless the name
    // contains "focus". Keep that word out of the names of cases that leave the focus alone.
    EXPECT_EQ(on([&] { return GetFocus(); }) == combo_, std::string(c.name).find("focus") == std::string::npos);
  }
}

TEST_F(ComboDropTest, PickedItemReachesTheFieldAndTheDropDownText) {
  make(CBS_DROPDOWN);
  click(arrow());
  click(row(2));
  char text[32] = {};
  on([&] { return GetWindowTextA(combo_, text, sizeof text); });
  EXPECT_STREQ(text, "charlie");
  // The list opens again on the item now current.
  key(VK_F4);
  // The pick moved the current item from 0 to 2, and the highlight starts from there.
  EXPECT_TRUE(dropped());
  EXPECT_EQ(hot(), 2);
  key(VK_ESCAPE);
}

TEST_F(ComboDropTest, ParentHearsOfTheDropBeforeTheListShowsAndMayStillFillIt) {
  make(CBS_DROPDOWNLIST, 2);
  struct Seen {
    // Both fields start with values the checks below reject, so the test also fails if the hook
    // never runs.
    bool visible = true;
    LRESULT state = -1;
  } seen;
  Log().hook = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
    if (msg == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
      HWND c = reinterpret_cast<HWND>(lParam);
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      // The hook already runs inside the parent's message handling, so it sends directly instead
      // of going through send().
      SendMessageA(c, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
      seen.visible = IsWindowVisible(info.hwndList) != FALSE;
      seen.state = SendMessageA(c, CB_GETDROPPEDSTATE, 0, 0);
      SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("added late"));
      // Asking for the list while hearing of it neither recurses nor opens it twice.
      SendMessageA(c, CB_SHOWDROPDOWN, TRUE, 0);
    }
    // False lets the message take its normal course; the hook only watches and adds an item.
    return false;
  };
  click(field());
  EXPECT_FALSE(seen.visible);
  EXPECT_EQ(seen.state, FALSE);
  EXPECT_TRUE(dropped());
  EXPECT_TRUE(listVisible());
  EXPECT_EQ(sendList(LB_GETCOUNT), 3) << "the item added then is in the list";
  const int h = rowHeight();
  // Three rows plus a 1 px border above and below. The third row counts, so the list is sized
  // after the parent has been told.
  EXPECT_EQ(rectOf(list()).bottom - rectOf(list()).top, 3 * h + 2);
  // The list never takes the activation or the focus.
  EXPECT_EQ(on([&] { return GetActiveWindow(); }), parent_);
  EXPECT_EQ(on([&] { return GetFocus(); }), combo_);
  click(row(2));
  EXPECT_EQ(current(), 2);
}

TEST_F(ComboDropTest, ListSitsUnderTheFieldOrAboveNearTheScreenBottom) {
  const int screen = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    int items;
    int createdHeight;  // the combo's creation height
    int droppedWidth;
    bool nearBottom;
    int rows;  // -1: as many as fit the room
  };
  const Case cases[] = {
      {"few items: no taller than they need", 3, 140, 0, false, 3},
      {"many items: the creation height", 30, 140, 0, false, -1},
      {"a creation height of the field alone: one row", 30, 0, 0, false, 1},
      {"no items: one empty row", 0, 140, 0, false, 1},
      {"dropped width", 6, 140, 230, false, 6},
      {"near the screen's bottom: above the combo", 6, 140, 0, true, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A creation height of 0 becomes 1 here, which still leaves no room below the field.
    make(CBS_DROPDOWNLIST | WS_VSCROLL, c.items, RECT{10, 10, 160, 10 + std::max(c.createdHeight, 1)});
    if (c.droppedWidth) send(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(c.droppedWidth));
    if (c.nearBottom) {
      // Puts the parent's top 60 px above the bottom of the screen, too close for six rows below
      // the field. It must happen before the rectangles are read.
      ui_->run([&] { SetWindowPos(parent_, nullptr, 50, screen - 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); });
    }
    const RECT combo = rectOf(combo_);
    const int h = rowHeight();
    RECT predicted{};
    // Asked while the list is still closed, to be compared with where it then opens.
    send(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&predicted));
    key(VK_F4);
    ASSERT_TRUE(dropped());
    const RECT r = rectOf(list());
    EXPECT_EQ(r.left, combo.left);
    EXPECT_EQ(r.right - r.left, std::max<LONG>(c.droppedWidth, combo.right - combo.left));
    const int room = c.createdHeight - (combo.bottom - combo.top);
    // The room is cut down to whole rows. With a field of 24 px and rows of 16 px, a creation
    // height of 140 leaves 116; (116 - 2) / 16 gives 7 rows, so the list is 7 * 16 + 2 = 114 px
    // tall.
    const int rows = c.rows >= 0 ? c.rows : (room - 2) / h;
    EXPECT_EQ(r.bottom - r.top, rows * h + 2);
    if (c.nearBottom) {
      EXPECT_EQ(r.bottom, combo.top);
    } else {
      EXPECT_EQ(r.top, combo.bottom);
    }
    RECT reported{};
    send(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&reported));
    EXPECT_TRUE(EqualRect(&reported, &r));
    EXPECT_TRUE(EqualRect(&predicted, &r)) << "the rectangle is known before it opens";
    HWND lb = list();
    const bool bar = (on([&] { return GetWindowLongA(lb, GWL_STYLE); }) & WS_VSCROLL) != 0;
    // The style is compared with the rows shown, not with the WS_VSCROLL asked for: 30 items in
    // one row need a bar, while 6 in 6 rows, or none in one empty row, do not.
    EXPECT_EQ(bar, c.items > rows) << "a bar only when the items overflow";
    key(VK_ESCAPE);
  }
}

TEST_F(ComboDropTest, MinVisibleRaisesTheRows) {
  // Created with no height at all, so the five rows seen below come from CB_SETMINVISIBLE and not
  // from the room.
  make(CBS_DROPDOWNLIST, 12, RECT{10, 10, 160, 10});
  EXPECT_EQ(send(CB_GETMINVISIBLE), 30);
  // Zero is refused; the next call shows that a usable value is taken.
  EXPECT_FALSE(send(CB_SETMINVISIBLE, 0));
  EXPECT_TRUE(send(CB_SETMINVISIBLE, 5));
  EXPECT_EQ(send(CB_GETMINVISIBLE), 5);
  key(VK_F4);
  EXPECT_EQ(rectOf(list()).bottom - rectOf(list()).top, 5 * rowHeight() + 2);
  key(VK_ESCAPE);
}

TEST_F(ComboDropTest, LongListScrollsByWheelBarAndKeysAndOpensOnTheCurrentItem) {
  make(CBS_DROPDOWNLIST | WS_VSCROLL, 40);
  send(CB_SETCURSEL, 30);
  key(VK_F4);
  const RECT r = rectOf(list());
  // The two border pixels are taken off first, so the division gives the number of full rows.
  const int rows = (r.bottom - r.top - 2) / rowHeight();
  ASSERT_LT(rows, 40);
  EXPECT_EQ(hot(), 30);
  EXPECT_LE(top(), 30);
  EXPECT_GT(top() + rows, 30) << "the current item is in view";

  key(VK_HOME);
  EXPECT_EQ(top(), 0);
  // A negative delta scrolls towards the end, and one notch moves three rows, from 0 to 3. The
  // pointer is put over the list.
  plat::InjectMouseWheel(-WHEEL_DELTA, row(1).x, row(1).y);
  idle();
  EXPECT_EQ(top(), 3);
  EXPECT_EQ(hot(), 0) << "the wheel scrolls, it does not select";
  // The bar's down arrow, at the bottom right inside the border: a line, and the list stays.
  const POINT down{r.right - 1 - 8, r.bottom - 1 - 8};
  click(down);
  EXPECT_EQ(top(), 4);
  EXPECT_TRUE(dropped());
  EXPECT_EQ(on([&] { return GetCapture(); }), combo_) << "the combo follows the pointer again";
  key(VK_END);
  EXPECT_EQ(hot(), 39);
  EXPECT_EQ(top(), 40 - rows);
  key(VK_PRIOR);
  // From the last item, Page Up goes to the first row in view. With 7 rows the view starts at 33,
  // and 39 - 7 + 1 is 33 too, so nothing scrolls.
  EXPECT_EQ(hot(), 39 - rows + 1);
  // Hot-tracking still picks after all that.
  move(row(0));
  click(row(0));
  // The view still starts at 40 - rows, so that is the item under row(0).
  EXPECT_EQ(current(), 40 - rows);
}

TEST_F(ComboDropTest, OwnerDrawnListItemsAreDrawnAsTheCombosItems) {
  for (DWORD strings : {0ul, static_cast<unsigned long>(CBS_HASSTRINGS)}) {
    SCOPED_TRACE(strings ? "with strings" : "values only");
    make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VSCROLL | strings, 4);
    // The hook fills `draws` on the UI thread while the test thread reads it below.
    std::mutex m;
    std::vector<DRAWITEMSTRUCT> draws;
    Log().hook = [&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT*) {
      if (msg == WM_DRAWITEM) {
        std::lock_guard lock(m);
        // The structure is only lent for the length of the message, so a copy is kept. The device
        // context in the copy must not be used later.
        draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
      }
      return false;
    };
    click(field());
    move(row(2));
    HWND lb = list();
    // Forces the pending paint now, so the highlight's move to row 2 is recorded before the hook
    // is removed.
    on([&] { return UpdateWindow(lb); });
    RECT client = on([&] {
      RECT c{};
      GetClientRect(lb, &c);
      return c;
    });
    // Removed before the lock is taken, which is then held to the end of the pass. The Escape
    // below can cause more drawing, and a hook waiting for `m` would block the UI thread.
    Log().hook = nullptr;
    std::lock_guard lock(m);
    int listDraws = 0;
    bool hotDrawnSelected = false, firstDrawnPlain = false;
    for (const DRAWITEMSTRUCT& d : draws) {
      if (d.itemState & ODS_COMBOBOXEDIT) continue;  // the field
      ++listDraws;
      EXPECT_EQ(d.CtlType, static_cast<UINT>(ODT_COMBOBOX));
      EXPECT_EQ(d.CtlID, static_cast<UINT>(kComboId));
      EXPECT_EQ(d.hwndItem, combo_);
      EXPECT_EQ(d.itemData, 1000u + d.itemID);
      EXPECT_EQ(d.rcItem.right - d.rcItem.left, client.right);
      if (d.itemID == 2 && (d.itemState & ODS_SELECTED)) hotDrawnSelected = true;
      // Item 0 is current and so starts out highlighted; moving to row 2 must redraw it with the
      // selection taken off.
      if (d.itemID == 0 && d.itemAction == ODA_SELECT && !(d.itemState & ODS_SELECTED)) firstDrawnPlain = true;
    }
    EXPECT_GE(listDraws, 4);
    EXPECT_TRUE(hotDrawnSelected);
    EXPECT_TRUE(firstDrawnPlain) << "the item left behind is redrawn unselected";
    key(VK_ESCAPE);
  }
}

TEST_F(ComboDropTest, OpenListFollowsTheProgramsChanges) {
  make(CBS_DROPDOWNLIST, 3);
  key(VK_F4);
  move(row(1));
  send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("zulu"));
  EXPECT_EQ(sendList(LB_GETCOUNT), 4);
  EXPECT_EQ(hot(), 1) << "the hot item stays where it was";
  send(CB_DELETESTRING, 0);
  EXPECT_EQ(sendList(LB_GETCOUNT), 3);
  send(CB_SETCURSEL, 2);
  EXPECT_EQ(hot(), 2);
  EXPECT_TRUE(dropped());
  // Forgets the opening, so the list checked below holds only what the closing sends.
  Log().take();
  // Disabling the combo closes its list as a cancel.
  ui_->run([&] { EnableWindow(combo_, FALSE); });
  EXPECT_FALSE(dropped());
  EXPECT_EQ(heard(), (std::vector<UINT>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  key(VK_F4);
  EXPECT_FALSE(dropped()) << "a disabled combo does not open";
}

TEST_F(ComboDropTest, ListIsDestroyedWithTheCombo) {
  make(CBS_DROPDOWNLIST);
  key(VK_F4);
  HWND lb = list();
  ASSERT_TRUE(on([&] { return IsWindow(lb) != FALSE; }));
  // Only the combo is destroyed; the parent stays, so the list has to go on the combo's account.
  ui_->run([&] { DestroyWindow(combo_); });
  EXPECT_FALSE(on([&] { return IsWindow(lb) != FALSE; }));
  EXPECT_EQ(on([&] { return GetCapture(); }), nullptr);
}

// In a dialog, Enter and Escape close an open list and leave the dialog alone.
INT_PTR CALLBACK ComboDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      HWND c = GetDlgItem(dlg, kComboId);
      for (const char* n : kNames) SendMessageA(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n));
      SendMessageA(c, CB_SETCURSEL, 0, 0);
      // TRUE leaves the first focus to the dialog manager, which gives it to the first tab stop,
      // here the combo.
      return TRUE;
    }
    case WM_COMMAND:
      // The button's id becomes the dialog's result. The combo's notifications carry kComboId and
      // fall through.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dlg, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

res::DialogItem DialogItem(int id, const char* cls, const char* text, DWORD style, short x, short y, short cx, short cy) {
  res::DialogItem i;
  i.id = id;
  i.className = cls;
  i.text = text;
  i.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  return i;
}

TEST_F(ComboDropTest, EnterAndEscapeInADialogGoToTheOpenList) {
  res::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.x = 10;
  t.y = 10;
  t.cx = 200;
  t.cy = 100;
  t.caption = "Combo dialog";
  // The combo comes first so that it has the focus when the dialog opens.
  t.items = {
      DialogItem(kComboId, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 7, 7, 100, 80),
      DialogItem(IDOK, "BUTTON", "OK", BS_DEFPUSHBUTTON, 40, 80, 50, 14),
      DialogItem(IDCANCEL, "BUTTON", "Cancel", BS_PUSHBUTTON, 95, 80, 50, 14),
  };
  struct Case {
    // closeKey is pressed twice: the first press closes the list and leaves `current` selected,
    // the second ends the dialog with `result`. Down moves from item 0 to 1, so Enter gives 1 and
    // Escape stays at 0.
    UINT closeKey;
    int current;
    INT_PTR result;
  };
  for (const Case& c : {Case{VK_RETURN, 1, IDOK}, Case{VK_ESCAPE, 0, IDCANCEL}}) {
    SCOPED_TRACE(c.closeKey == VK_RETURN ? "Enter" : "Escape");
    INT_PTR result = -1;
    // This returns while the dialog's modal loop is still going on the UI thread; `result` stays
    // -1 until EndDialog and is written then, so it must live as long as the dialog.
    ui_->run([&] { result = DialogBoxIndirectParamA(nullptr, &t, nullptr, ComboDialogProc, 0); });
    HWND dlg = FindWindowA("#32770", "Combo dialog");
    ASSERT_NE(dlg, nullptr);
    // Points the fixture's helpers at the dialog's combo. parent_ stays null, since the dialog
    // closes itself.
    combo_ = on([&] { return GetDlgItem(dlg, kComboId); });
    ASSERT_EQ(on([&] { return GetFocus(); }), combo_);
    key(VK_F4);
    ASSERT_TRUE(dropped());
    key(VK_DOWN);
    key(c.closeKey);
    EXPECT_FALSE(dropped());
    EXPECT_EQ(current(), c.current);
    EXPECT_EQ(FindWindowA("#32770", "Combo dialog"), dlg) << "the dialog is still open";
    EXPECT_EQ(result, -1);
    // With the list closed the same key ends the dialog as usual.
    key(c.closeKey);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(FindWindowA("#32770", "Combo dialog"), nullptr);
  }
}

}  // namespace
}  // namespace ctltest
