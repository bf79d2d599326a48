/*
 * Checks the program's built-in resource table against literal values: strings, dialog templates
 * and menus looked up by number. Those tests read the shared table behind ResourceTable::get. The
 * later ones put another table in its place, through ScopedTestTable or setForTesting, and must
 * restore the original, since everything that calls get sees the replacement. The last test goes
 * through CString, which reads its strings from whichever table is installed.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "platform/afxcore/CString.h"
#include "platform/res/ResourceModel.h"
#include "platform/res/ScopedTestTable.h"
#include "platform/res/ScriptParser.h"

namespace {

// Window and dialog style bits under local names. The tests compare whole style words, so a
// missing bit and an extra one both fail.
constexpr DWORD kPopup = 0x80000000, kVisible = 0x10000000, kCaption = 0x00C00000,
                kSysMenu = 0x00080000, kChild = 0x40000000, kSetFont = 0x40, kCenter = 0x800;

TEST(ProgramTable, StringTable) {
  const res::ResourceTable& t = res::ResourceTable::get();
  struct Case {
    UINT id;
    const char* text;
  };
  // The samples include texts that are easily damaged on the way: a line break, a backslash, a
  // doubled percent sign and a blank at the end.
  const Case cases[] = {
      {176, "NIC or driver not ready"},
      {2132, "OK"},
      {2133, "Cancel"},
      {2199, "Velmora Wireless 11n USB Adapter\nStatus : Good (%s)"},
      {6287, "ID \\ PASSWORD"},
      {27, "Frames Transmitted Successfully "},  // the trailing blank is part of the text
      {8, "Signal Strength >> %d%%"},
      {307, "EAP succeed"},
      {226, "54 Mbps"},
  };
  for (const Case& c : cases) {
    const std::string* text = t.findString(c.id);
    // Stops the test here, because the next line dereferences the pointer; an unknown number gives
    // null, as the check after the loop shows.
    ASSERT_NE(nullptr, text) << c.id;
    EXPECT_EQ(c.text, *text) << c.id;
  }
  EXPECT_EQ(nullptr, t.findString(7));
}

TEST(ProgramTable, MainWindowTemplate) {
  const res::DialogTemplate* dlg = res::ResourceTable::get().findDialog(102);
  ASSERT_NE(nullptr, dlg);
  EXPECT_EQ("Velmora Wireless 11n USB Adapter Utility", dlg->caption);
  EXPECT_EQ(529, dlg->cx);
  EXPECT_EQ(320, dlg->cy);
  EXPECT_EQ("Trebuchet MS", dlg->fontFace);
  EXPECT_EQ(8, dlg->pointSize);
  // The bits add up to 0x90C80840.
  EXPECT_EQ(kPopup | kVisible | kCaption | kSysMenu | kSetFont | kCenter, dlg->style);
  struct Place {
    int id;
    short x, y, cx, cy;
    bool visible;
  };
  // Listed in template order, since the loop pairs entries by index. Only the last control starts
  // visible.
  const Place places[] = {{1340, 0, 0, 25, 30, false},     {1342, 25, 0, 60, 30, false},
                          {1341, 504, 0, 25, 30, false},   {1331, 0, 30, 529, 130, false},
                          {1330, 0, 168, 529, 150, false}, {1329, 491, 161, 37, 6, true}};
  // Must be an ASSERT: with fewer items the loop would read past the end of dlg->items.
  ASSERT_EQ(std::size(places), dlg->items.size());
  for (std::size_t i = 0; i < std::size(places); ++i) {
    const res::DialogItem& item = dlg->items[i];
    EXPECT_EQ(places[i].id, item.id);
    EXPECT_EQ(places[i].x, item.x);
    EXPECT_EQ(places[i].y, item.y);
    EXPECT_EQ(places[i].cx, item.cx);
    EXPECT_EQ(places[i].cy, item.cy);
    EXPECT_EQ(places[i].visible, (item.style & kVisible) != 0) << item.id;
  }
}

TEST(ProgramTable, ControllerPageHostAndCardSelection) {
  const res::ResourceTable& t = res::ResourceTable::get();
  const res::DialogTemplate* hide = t.findDialog(130);
  ASSERT_NE(nullptr, hide);
  EXPECT_TRUE(hide->items.empty());
  EXPECT_EQ(0u, hide->style & kVisible);

  const res::DialogTemplate* host = t.findDialog(147);
  ASSERT_NE(nullptr, host);
  EXPECT_EQ(353, host->cx);
  EXPECT_EQ(198, host->cy);
  // Masking with both bits shows that the host is a child window and also that it is not a popup.
  EXPECT_EQ(kChild, host->style & (kChild | kPopup));
  EXPECT_EQ(9, host->pointSize);
  EXPECT_TRUE(host->items.empty());

  const res::DialogTemplate* card = t.findDialog(163);
  ASSERT_NE(nullptr, card);
  EXPECT_EQ("Select a Wireless LAN card", card->caption);
  int edits = 0;
  // Both start as false, so the test also fails when the combo box or the OK button is absent and
  // the checks inside the loop never run.
  bool combo = false, ok = false;
  for (const res::DialogItem& item : card->items) {
    if (item.className == "EDIT") {
      ++edits;
      // For an edit control this bit is ES_READONLY. The same value is kCenter in a dialog's
      // style, so the meaning of a bit depends on the window it belongs to.
      EXPECT_NE(0u, item.style & 0x0800) << "read-only " << item.id;
    }
    if (item.id == 1094) {
      combo = item.className == "COMBOBOX";
      EXPECT_EQ(0x3u, item.style & 0x3);      // drop-down list
      EXPECT_NE(0u, item.style & 0x10);       // owner-drawn
      EXPECT_NE(0u, item.style & 0x200);      // with strings
    }
    if (item.id == 1) ok = item.text == "OK";
  }
  EXPECT_EQ(4, edits);
  EXPECT_TRUE(combo);
  EXPECT_TRUE(ok);
}

TEST(ProgramTable, MessageBoxTemplate) {
  const res::DialogTemplate* dlg = res::ResourceTable::get().findDialog(249);
  ASSERT_NE(nullptr, dlg);
  EXPECT_EQ("Skylet", dlg->caption);
  EXPECT_EQ(193, dlg->cx);
  EXPECT_EQ(58, dlg->cy);
  EXPECT_EQ("Microsoft Sans Serif", dlg->fontFace);
  EXPECT_EQ(kPopup | kCaption | kSysMenu | kSetFont | 0x80u, dlg->style);  // DS_MODALFRAME
  ASSERT_EQ(3u, dlg->items.size());
  EXPECT_EQ(298, dlg->items[0].imageId);
  // The low five bits of a static control's style are a type number, not separate flags, so they
  // are masked out and compared as a whole. The button check below does the same with four bits.
  EXPECT_EQ(0x3u, dlg->items[0].style & 0x1F);  // SS_ICON
  EXPECT_EQ(std::make_tuple(3216, 45, 11, 129, 23),
            std::make_tuple(dlg->items[1].id, int{dlg->items[1].x}, int{dlg->items[1].y},
                            int{dlg->items[1].cx}, int{dlg->items[1].cy}));
  EXPECT_EQ(1, dlg->items[2].id);
  EXPECT_EQ(0x1u, dlg->items[2].style & 0xF);  // BS_DEFPUSHBUTTON
}

TEST(ProgramTable, TrayMenus) {
  const res::Menu* usual = res::ResourceTable::get().findMenu(150);
  ASSERT_NE(nullptr, usual);
  // The menu has a single top-level entry, and the entries the tests care about are the children
  // of its popup.
  ASSERT_EQ(1u, usual->items.size());
  const res::MenuItem& tray = usual->items[0];
  EXPECT_EQ("_TRSY_", tray.text);
  ASSERT_EQ(5u, tray.children.size());
  // profiles go to the first popup, from position 2 on
  EXPECT_EQ("List of Profile", tray.children[0].text);
  ASSERT_EQ(2u, tray.children[0].children.size());
  EXPECT_EQ(32904, tray.children[0].children[0].id);
  // This flag is MF_SEPARATOR. With one fixed entry at position 0 and the separator at 1, the
  // first free position is 2.
  EXPECT_EQ(0x800u, tray.children[0].children[1].flags);
  EXPECT_EQ(32771, tray.children[2].id);
  EXPECT_EQ(32894, tray.children[3].id);
  EXPECT_EQ(32772, tray.children[4].id);

  const res::Menu* shortMenu = res::ResourceTable::get().findMenu(148);
  ASSERT_NE(nullptr, shortMenu);
  ASSERT_EQ(2u, shortMenu->items[0].children.size());
  // The blank at the end is part of the text and has to be kept.
  EXPECT_EQ("Launch Config Utilities ", shortMenu->items[0].children[0].text);
}

// Menus 151 to 154, which the program never loads: the usual and the short tray menu, each
// with one of the two choices of configuration utility.
TEST(ProgramTable, TrayMenusWithTheUtilityChoice) {
  const char* const own = "Use VelmoraConfig as Configuration utility";
  const char* const zero = "Use Zero Configuration as Configuration utility";
  const struct {
    int menu;
    int choiceId;
    const char* choice;
    std::size_t items;  // of "_TRSY_"
  } menus[] = {{151, 32775, zero, 7}, {152, 32774, own, 7}, {153, 32775, zero, 4}, {154, 32774, own, 4}};
  for (const auto& m : menus) {
    const res::Menu* menu = res::ResourceTable::get().findMenu(m.menu);
    ASSERT_NE(nullptr, menu) << m.menu;
    ASSERT_EQ(1u, menu->items.size()) << m.menu;
    const res::MenuItem& tray = menu->items[0];
    EXPECT_EQ("_TRSY_", tray.text) << m.menu;
    ASSERT_EQ(m.items, tray.children.size()) << m.menu;
    // The choice that must be absent: for menu 151, which offers 32775, it is 32774.
    const int otherChoice = m.choiceId == 32774 ? 32775 : 32774;
    int choices = 0;
    for (const res::MenuItem& item : tray.children) {
      if (item.id == m.choiceId) {
        ++choices;
        EXPECT_EQ(m.choice, item.text) << m.menu;
      }
      EXPECT_NE(otherChoice, item.id) << m.menu << " offers one choice only";
    }
    // Counting instead of noting a match catches an entry that is missing and one that appears
    // twice.
    EXPECT_EQ(1, choices) << m.menu;
    // Open and Exit as in the menu it stands for.
    EXPECT_EQ(32772, tray.children.back().id) << m.menu;
  }
}

TEST(ScopedTestTable, InstallsAndRestores) {
  {
    // The inner block ends the object's life before the program's own text is looked up again, so
    // the restoring is the destructor's work.
    res::ScopedTestTable scoped("STRINGTABLE BEGIN 176 \"scoped\" END");
    ASSERT_TRUE(scoped.ok()) << scoped.error();
    EXPECT_EQ("scoped", *res::ResourceTable::get().findString(176));
  }
  EXPECT_EQ("NIC or driver not ready", *res::ResourceTable::get().findString(176));
  res::ScopedTestTable broken("STRINGTABLE BEGIN\n 1 \"a\"\n 2 b END");
  EXPECT_FALSE(broken.ok());
  EXPECT_EQ("script(3): expected a string", broken.error());
}

// Installs a small parsed table before each test and takes it out afterwards. The table is a
// member, so it is still alive when TearDown resets the pointer.
class TestTable : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // If the script does not parse, the ASSERT ends SetUp before the table is installed, and the
    // test body is not run.
    ASSERT_TRUE(res::ParseScript("STRINGTABLE BEGIN 176 \"replaced\" 9 \"nine\" END\n"
                                 "5 DIALOGEX 0,0,10,10 BEGIN END\n",
                                 m_table, &error))
        << error;
    res::ResourceTable::setForTesting(&m_table);
  }
  void TearDown() override { res::ResourceTable::setForTesting(nullptr); }
  res::ResourceTable m_table;
};

TEST_F(TestTable, ReplacesTheProgramTableUntilReset) {
  EXPECT_EQ("replaced", *res::ResourceTable::get().findString(176));
  EXPECT_NE(nullptr, res::ResourceTable::get().findDialog(5));
  // The replacement is complete, not a layer on top: a dialog that only the program's table has is
  // no longer found.
  EXPECT_EQ(nullptr, res::ResourceTable::get().findDialog(102));
  // TearDown resets once more after this, so a reset with nothing installed has to be harmless.
  res::ResourceTable::setForTesting(nullptr);
  EXPECT_EQ("NIC or driver not ready", *res::ResourceTable::get().findString(176));
}

TEST_F(TestTable, CStringLoadsFromTheStringTable) {
  CString s("unchanged");
  // A failed load reports false and leaves the old text as it was.
  EXPECT_FALSE(s.LoadString(12345));
  EXPECT_STREQ("unchanged", s);
  EXPECT_TRUE(s.LoadString(9));
  EXPECT_STREQ("nine", s);
  // a MAKEINTRESOURCE value names a string to load
  CString fromId(MAKEINTRESOURCE(176));
  EXPECT_STREQ("replaced", fromId);
  // The test table has no string 4. A constructor has no earlier text to keep and no result to
  // return, so the outcome is an empty string.
  CString missing(MAKEINTRESOURCE(4));
  EXPECT_TRUE(missing.IsEmpty());
}

}  // namespace
