// The control wrappers' own logic: selection iteration and text fetching of the list control
// (against a list view whose answers the test controls), and the owner-draw virtuals of a
// combo box reached through its parent.
#include <set>
#include <string>
#include <vector>

#include "tests/mfc/MfcTestSupport.h"

namespace mfctest {
namespace {

// A list view that knows only which items are selected and one long text.
std::set<int>& Selected() {
  // The window procedure is a plain callback with no link to the fixture, so tests hand it their
  // data through function statics like this one. They outlive each test.
  static std::set<int> selected;
  return selected;
}
std::string& LongText() {
  static std::string text;
  return text;
}

// Stands in for a real list view: it answers the two queries the wrapper's methods depend on and
// leaves the rest to the default procedure.
LRESULT CALLBACK FakeListProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case LVM_GETNEXTITEM: {
      // A search from the beginning passes -1 as the start. The signed casts bring that -1 back
      // from the unsigned WPARAM, so the search below can also find item 0.
      const int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      if ((LOWORD(lParam) & LVNI_SELECTED) == 0) return -1;
      // Strictly after the start, so an item is not returned twice. With {2, 7, 100}, start -1
      // gives 2, start 2 gives 7 and start 100 gives -1, the end.
      auto it = Selected().upper_bound(start);
      return it == Selected().end() ? -1 : *it;
    }
    case LVM_GETITEMTEXT: {
      auto* item = reinterpret_cast<LVITEM*>(lParam);
      // With a size of 0 the subtraction below would give -1, which turns into a huge size_t and
      // defeats the limit.
      if (item->cchTextMax <= 0) return 0;
      // One place is kept for the terminator: a 256-character buffer receives at most 255
      // characters. A returned 255 can therefore mean an exact fit or a cut text, and the caller
      // has to ask again with more room.
      const size_t n = std::min(LongText().size(), static_cast<size_t>(item->cchTextMax - 1));
      LongText().copy(item->pszText, n);
      item->pszText[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    default:
      return ::DefWindowProc(hWnd, msg, wParam, lParam);
  }
}

class ControlsTest : public MfcTest {
 protected:
  void SetUp() override {
    MfcTest::SetUp();
    WNDCLASSA existing{};
    // The class stays registered after a test ends, while SetUp runs for each one, so it is
    // registered just the first time.
    if (!::GetClassInfo(nullptr, "MfcFakeList", &existing)) {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &FakeListProc;
      wc.lpszClassName = "MfcFakeList";
      ::RegisterClass(&wc);
    }
    ASSERT_TRUE(list.CreateEx(0, "MfcFakeList", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  }
  void TearDown() override {
    list.DestroyWindow();
    Selected().clear();
    MfcTest::TearDown();
  }
  CListCtrl list;
};

TEST_F(ControlsTest, SelectedItemPositionsVisitEverySelectedItemInOrder) {
  const std::vector<std::set<int>> cases = {{}, {0}, {3}, {0, 1, 2}, {2, 7, 100}};
  for (const std::set<int>& selection : cases) {
    Selected() = selection;
    std::vector<int> seen;
    for (POSITION pos = list.GetFirstSelectedItemPosition(); pos != nullptr;) {
      seen.push_back(list.GetNextSelectedItem(pos));
      // Stops the loop if the iteration repeats items or fails to end.
      ASSERT_LE(seen.size(), selection.size());
    }
    // A std::set is sorted, so this checks ascending order as well as completeness.
    EXPECT_EQ(seen, std::vector<int>(selection.begin(), selection.end()));
  }
}

TEST_F(ControlsTest, ItemTextIsFetchedWhole) {
  // The lengths lie on both sides of 256 and far above it, so a fetch that stops at a fixed buffer
  // size loses characters. Length 0 covers the empty text.
  for (size_t len : {0u, 1u, 254u, 255u, 256u, 1000u, 5000u}) {
    LongText() = std::string(len, 'x');
    // A different last character shows that the real end of the text arrived.
    if (len > 0) LongText().back() = 'y';
    EXPECT_EQ(list.GetItemText(0, 0), CString(LongText())) << len;
  }
}

// ---- Owner-drawn combo box ---------------------------------------------------------------------

constexpr int IDC_COMBO = 300;

class CDrawnCombo : public CComboBox {
 public:
  std::vector<std::string> calls;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override {
    calls.push_back("draw " + std::to_string(lpDrawItemStruct->itemID));
  }
  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override {
    lpMeasureItemStruct->itemHeight = 21;
    calls.push_back("measure " + std::to_string(lpMeasureItemStruct->itemID));
  }
};

class CComboHost : public CDialog {
 public:
  CDrawnCombo combo;

 protected:
  // Attaches the combo member to the control's window, which makes it the permanent object for
  // that handle. Without this the parent would have no CDrawnCombo whose virtuals it could call.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_COMBO, combo); }
};

TEST_F(ControlsTest, OwnerDrawnComboBoxDrawsAndMeasuresThroughItsParent) {
  // The control is a fake edit, not a combo box. The messages below are built by hand, so the id,
  // the handle and the attached C++ object are what count.
  res::DialogTemplate tmpl = PopupTemplate({Item(IDC_COMBO, kFakeEdit, 0)});
  CComboHost host;
  ASSERT_TRUE(host.CreateIndirect(&tmpl));
  ASSERT_EQ(CWnd::FromHandlePermanent(host.GetDlgItem(IDC_COMBO)->m_hWnd), &host.combo);

  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_COMBOBOX;
  dis.CtlID = IDC_COMBO;
  dis.itemID = 4;
  dis.hwndItem = host.combo.m_hWnd;
  EXPECT_EQ(::SendMessage(host.m_hWnd, WM_DRAWITEM, IDC_COMBO, reinterpret_cast<LPARAM>(&dis)), TRUE);

  // A measure request carries only the control id: the control is found among the children.
  MEASUREITEMSTRUCT mis{};
  mis.CtlType = ODT_COMBOBOX;
  mis.CtlID = IDC_COMBO;
  mis.itemID = 2;
  ::SendMessage(host.m_hWnd, WM_MEASUREITEM, IDC_COMBO, reinterpret_cast<LPARAM>(&mis));
  EXPECT_EQ(mis.itemHeight, 21u);
  // One call each, in sending order and with the item ids set above. The height of 21 shows that
  // the parent passed on the caller's own structure.
  EXPECT_EQ(host.combo.calls, (std::vector<std::string>{"draw 4", "measure 2"}));
  host.DestroyWindow();
}

}  // namespace
}  // namespace mfctest
