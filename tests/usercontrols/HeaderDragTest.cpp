// The list view's header under the pointer: a click is a column click, and with
// LVS_EX_HEADERDRAGDROP a drag moves the column to where it is dropped, after the parent has
// seen HDN_BEGINDRAG and HDN_ENDDRAG and unless it refuses.
#include "ControlTestSupport.h"

namespace ctltest {
namespace {

struct HeaderNote {
  UINT code;
  int item;
  int order;  // HDN_ENDDRAG's new place, -1 otherwise
  UINT_PTR from;
  std::vector<int> orderSeen;  // the column order while the parent handles it
};

class HeaderDragTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    parent_ = CreateParent(400, 300);
    lv_ = CreateChild(parent_, WC_LISTVIEW, "", LVS_REPORT, 70, {0, 0, 360, 200});
    const char* names[] = {"SSID", "Signal", "Channel"};
    for (int i = 0; i < 3; ++i) {
      LVCOLUMNA c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH;
      c.cx = 100;
      c.pszText = const_cast<char*>(names[i]);
      SendMessageA(lv_, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.pszText = const_cast<char*>("home");
    SendMessageA(lv_, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&it));
    Log().hook = [this](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
      if (msg != WM_NOTIFY) return false;
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      HeaderNote n{hdr->code, -1, -1, hdr->idFrom, order()};
      if (hdr->code == HDN_BEGINDRAG || hdr->code == HDN_ENDDRAG || hdr->code == HDN_ITEMCLICK) {
        auto* nm = reinterpret_cast<NMHEADERA*>(lParam);
        n.item = nm->iItem;
        if (hdr->code == HDN_ENDDRAG && nm->pitem && (nm->pitem->mask & HDI_ORDER)) n.order = nm->pitem->iOrder;
        *result = (hdr->code == HDN_BEGINDRAG && refuseBegin_) || (hdr->code == HDN_ENDDRAG && refuseEnd_);
      } else if (hdr->code == LVN_COLUMNCLICK) {
        n.item = reinterpret_cast<NMLISTVIEW*>(lParam)->iSubItem;
        *result = 0;
      } else {
        return false;
      }
      notes_.push_back(n);
      return true;
    };
  }
  void TearDown() override {
    Log().hook = nullptr;
    DestroyWindow(parent_);
    ControlTest::TearDown();
  }
  std::vector<int> order() {
    std::vector<int> o(3, -1);
    SendMessageA(lv_, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(o.data()));
    return o;
  }
  // Presses on the header at x0, moves to x1 and lets go there.
  void drag(int x0, int x1) {
    POINT a{x0, 8}, b{x1, 8};
    ClientToScreen(lv_, &a);
    ClientToScreen(lv_, &b);
    plat::InjectMouseMove(a.x, a.y);
    plat::InjectMouseButton(VK_LBUTTON, true, a.x, a.y);
    plat::InjectMouseMove(b.x, b.y);
    plat::InjectMouseButton(VK_LBUTTON, false, b.x, b.y);
    plat::PumpPending();
  }
  std::vector<UINT> codes() {
    std::vector<UINT> out;
    for (const HeaderNote& n : notes_) out.push_back(n.code);
    return out;
  }
  void dragStyle() { SendMessageA(lv_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP); }

  HWND parent_ = nullptr;
  HWND lv_ = nullptr;
  std::vector<HeaderNote> notes_;
  bool refuseBegin_ = false;
  bool refuseEnd_ = false;
};

TEST_F(HeaderDragTest, DroppedColumnTakesItsNewPlaceAfterTheParentHasSeenTheDrag) {
  dragStyle();
  drag(50, 250);  // "SSID" onto the third place
  ASSERT_EQ(codes(), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
  EXPECT_EQ(notes_[0].item, 0);
  EXPECT_EQ(notes_[1].item, 0);
  EXPECT_EQ(notes_[1].order, 2);
  EXPECT_EQ(notes_[1].from, 0u);  // the header's own id, as the platform forwards it
  EXPECT_EQ(notes_[1].orderSeen, (std::vector<int>{0, 1, 2}));  // not yet moved
  EXPECT_EQ(order(), (std::vector<int>{1, 2, 0}));
  // Cells follow the order: the first column is now drawn at the right.
  LVHITTESTINFO hit{};
  hit.pt = POINT{250, 30};
  EXPECT_EQ(SendMessageA(lv_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 0);
  EXPECT_EQ(hit.iSubItem, 0);
  // Dropped past the last column means the last place; left of the first, the first.
  notes_.clear();
  drag(150, 355);  // "Channel" (now second)
  EXPECT_EQ(notes_.back().order, 2);
  EXPECT_EQ(order(), (std::vector<int>{1, 0, 2}));
}

TEST_F(HeaderDragTest, ParentThatRefusesKeepsTheOrder) {
  dragStyle();
  refuseEnd_ = true;
  drag(50, 250);
  EXPECT_EQ(codes(), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  // TRUE to the start: the parent drags by itself, the header sends no end.
  notes_.clear();
  refuseBegin_ = true;
  drag(50, 250);
  EXPECT_EQ(codes(), std::vector<UINT>{HDN_BEGINDRAG});
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HeaderDragTest, ClicksAreColumnClicksAndWithoutTheStyleNothingMoves) {
  // Within the drag distance it stays a click, on the column of that place.
  int order[3] = {2, 0, 1};
  SendMessageA(lv_, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
  dragStyle();
  drag(50, 53);
  ASSERT_EQ(codes(), (std::vector<UINT>{HDN_ITEMCLICK, LVN_COLUMNCLICK}));
  EXPECT_EQ(notes_[0].item, 2);
  EXPECT_EQ(notes_[1].item, 2);
  notes_.clear();
  SendMessageA(lv_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, 0);
  drag(50, 250);  // released over another column: neither a click nor a move
  EXPECT_TRUE(notes_.empty());
  EXPECT_EQ(this->order(), (std::vector<int>{2, 0, 1}));
  // A press on the header never touches the rows' selection.
  LVITEMA st{};
  st.state = st.stateMask = LVIS_SELECTED;
  SendMessageA(lv_, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&st));
  drag(150, 150);
  EXPECT_EQ(SendMessageA(lv_, LVM_GETSELECTEDCOUNT, 0, 0), 1);
}

}  // namespace
}  // namespace ctltest
