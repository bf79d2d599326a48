// The multi-column combo box: column texts, the item records' lifetime and drawing.
#include <gtest/gtest.h>

#include "controls/CComboBoxSuper.h"
#include "tests/controls/ControlsFixture.h"

namespace {

class ComboTest : public controlstest::ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    ASSERT_TRUE(host.CreateHost());
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 200, 100), &host, 800));
  }
  void TearDown() override {
    combo.DestroyWindow();
    host.DestroyWindow();
    ControlsTest::TearDown();
  }
  controlstest::CHostWnd host;
  CComboBoxSuper combo;
};

TEST_F(ComboTest, ColumnTextsAndWidthAnswers) {
  combo.AddString("Channel 1");
  combo.AddString("Channel 6");
  combo.SetColumnCount(3);
  EXPECT_EQ(combo.GetColumnCount(), 3);
  EXPECT_EQ(combo.GetColumnWidth(2), 50);
  EXPECT_EQ(combo.SetColumnWidth(-1, 10), 0);
  EXPECT_EQ(combo.SetColumnWidth(3, 10), 3);
  EXPECT_NE(combo.SetColumnWidth(1, 70), 0);
  EXPECT_EQ(combo.GetColumnWidth(1), 70);
  combo.SetColumnText(1, 1, "2437 MHz");
  combo.SetColumnText(5, 1, "ignored");
  EXPECT_EQ(std::string(combo.GetColumnText(1, 0).GetString()), "Channel 6");
  EXPECT_EQ(std::string(combo.GetColumnText(1, 1).GetString()), "2437 MHz");
  EXPECT_TRUE(combo.GetColumnText(0, 1).IsEmpty());
  EXPECT_TRUE(combo.GetColumnText(1, 2).IsEmpty());
  EXPECT_TRUE(combo.GetColumnText(9, 0).IsEmpty());
  EXPECT_EQ(combo.GetItemRecord(-1), nullptr);
  EXPECT_EQ(combo.GetItemRecord(2), nullptr);
  // Until a host sets a count the box has a hundred columns of 50 pixels.
  CComboBoxSuper fresh;
  EXPECT_EQ(fresh.GetColumnCount(), 100);
}

TEST_F(ComboTest, DeletingAnItemFreesItsRecordAndANewItemStartsClean) {
  combo.AddString("a");
  combo.AddString("b");
  ComboItemRecord* record = combo.GetItemRecord(0);
  ASSERT_NE(record, nullptr);
  record->bBold = TRUE;
  record->crTextColor = RGB(200, 0, 0);
  combo.SetColumnText(0, 1, "x");
  combo.DeleteString(0);
  EXPECT_EQ(combo.GetCount(), 1);
  combo.InsertString(0, "c");
  ComboItemRecord* fresh = combo.GetItemRecord(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->bBold);
  EXPECT_EQ(fresh->crTextColor, 0u);
  EXPECT_TRUE(combo.GetColumnText(0, 1).IsEmpty());
  combo.GetItemRecord(1);
  combo.ResetContent();
  EXPECT_EQ(combo.GetCount(), 0);
  combo.AddString("d");
  EXPECT_EQ(combo.GetItemData(0), 0u);
}

TEST_F(ComboTest, NoSelectionDrawsOnlyTheBackgroundAndColumnsAreSeparated) {
  combo.AddString("Name");
  combo.SetColumnCount(2);
  combo.SetColumnWidth(0, 60);
  combo.SetColumnText(0, 1, "X");
  controlstest::MemorySurface surface(200, 20);
  ::SetBkColor(surface.dc(), RGB(255, 255, 255));
  DRAWITEMSTRUCT none{ODT_COMBOBOX, 800, static_cast<UINT>(-1), ODA_DRAWENTIRE, 0, combo.m_hWnd, surface.dc(),
                      {0, 0, 200, 20}, 0};
  combo.DrawItem(&none);
  for (int x = 0; x < 200; x += 7) EXPECT_EQ(surface.at(x, 10), RGB(255, 255, 255)) << x;
  DRAWITEMSTRUCT item{ODT_COMBOBOX, 800, 0, ODA_DRAWENTIRE, ODS_SELECTED, combo.m_hWnd, surface.dc(),
                      {0, 0, 200, 20}, 0};
  combo.DrawItem(&item);
  // The column line sits at left + 1 + width(0) (the drawing rectangle is narrowed by 1).
  EXPECT_EQ(surface.at(61, 10), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(surface.at(150, 2), ::GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace

namespace {

// Hosts that never set a column count show a plain list: no column lines across the item,
// and the text runs on past the first 50 pixels.
TEST_F(ComboTest, AHostWithoutAColumnCountDrawsOneColumn) {
  combo.AddString("802.11 B/G/N mix with a long name");
  controlstest::MemorySurface surface(200, 20);
  surface.fill(RGB(255, 255, 255));
  ::SetBkColor(surface.dc(), RGB(255, 255, 255));
  DRAWITEMSTRUCT item{ODT_COMBOBOX, 800, 0, ODA_DRAWENTIRE, 0, combo.m_hWnd, surface.dc(), {0, 0, 200, 20}, 0};
  combo.DrawItem(&item);
  bool inkPastFirstColumn = false;
  for (int x = 0; x < 200; ++x) {
    // A ruled column line would run the whole height in the line colour.
    bool line = true;
    for (int y = 0; y < 20; ++y) line = line && surface.at(x, y) == RGB(0xC0, 0xC0, 0xC0);
    EXPECT_FALSE(line) << x;
    for (int y = 0; y < 20 && x > 60; ++y) inkPastFirstColumn = inkPastFirstColumn || surface.at(x, y) != RGB(255, 255, 255);
  }
  EXPECT_TRUE(inkPastFirstColumn);
  EXPECT_EQ(combo.GetColumnCount(), 100);  // the widths stay as constructed
}

}  // namespace
