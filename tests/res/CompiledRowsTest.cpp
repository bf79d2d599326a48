/*
 * Checks that a resource script compiled into static rows at build time loads into the same table
 * as parsing that script at run time. The first test takes both routes from sample.rc and compares
 * strings, dialogs and menus, adding a few literal values so that an error common to both routes
 * cannot pass. The second feeds hand-written rows that contradict themselves to the loader and
 * expects a refusal.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/res/CompiledRows.h"
#include "platform/res/ScriptParser.h"

namespace res::compiled {
const Program& SampleRows();  // compiled from data/sample.rc at build time
}

namespace {

// Reads in binary, so bytes above 0x7F and line ends arrive unchanged. A file that cannot be
// opened gives an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Descends into the popups. The size check comes first because a failed ASSERT leaves this call
// before b is indexed past its end.
void ExpectSameMenuItems(const std::vector<res::MenuItem>& a, const std::vector<res::MenuItem>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].id, b[i].id);
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].flags, b[i].flags);
    ExpectSameMenuItems(a[i].children, b[i].children);
  }
}

TEST(CompiledRows, LoadGivesTheTableTheParserBuilds) {
  std::string dir = SKYLET_RES_TEST_DATA;
  res::ScriptSources sources;
  sources.readInclude = [&](const std::string& name, std::string& text) {
    // ReadText cannot report a missing file, so empty text is what tells the parser that the
    // include was not found.
    text = ReadText(dir + "/" + name);
    return !text.empty();
  };
  res::ResourceTable parsed;
  std::string error;
  ASSERT_TRUE(res::ParseScript(ReadText(dir + "/sample.rc"), parsed, &error, sources)) << error;

  res::ResourceTable loaded;
  ASSERT_TRUE(res::compiled::Load(res::compiled::SampleRows(), loaded));

  EXPECT_EQ(parsed.strings, loaded.strings);
  // The accented letters are single bytes and the control character is kept as it is, so neither
  // route converts the text.
  EXPECT_EQ("\xE9t\xE9 and \001 control", loaded.strings.at(3));
  ASSERT_EQ(parsed.dialogs.size(), loaded.dialogs.size());
  for (const auto& [id, p] : parsed.dialogs) {
    const res::DialogTemplate& l = loaded.dialogs.at(id);
    EXPECT_EQ(p.style, l.style);
    EXPECT_EQ(p.exStyle, l.exStyle);
    EXPECT_EQ(std::make_tuple(p.x, p.y, p.cx, p.cy), std::make_tuple(l.x, l.y, l.cx, l.cy));
    EXPECT_EQ(p.caption, l.caption);
    EXPECT_EQ(p.fontFace, l.fontFace);
    EXPECT_EQ(std::make_tuple(p.pointSize, p.fontWeight, p.fontItalic, p.menuId),
              std::make_tuple(l.pointSize, l.fontWeight, l.fontItalic, l.menuId));
    EXPECT_EQ(p.className, l.className);
    ASSERT_EQ(p.items.size(), l.items.size());
    for (std::size_t i = 0; i < p.items.size(); ++i) {
      const res::DialogItem& a = p.items[i];
      const res::DialogItem& b = l.items[i];
      EXPECT_EQ(std::make_tuple(a.id, a.className, a.text, a.imageId, a.style, a.exStyle),
                std::make_tuple(b.id, b.className, b.text, b.imageId, b.style, b.exStyle));
      EXPECT_EQ(std::make_tuple(a.x, a.y, a.cx, a.cy), std::make_tuple(b.x, b.y, b.cx, b.cy));
    }
  }
  EXPECT_EQ("Sample \"dialog\"", loaded.dialogs.at(300).caption);
  // Coordinates are signed, and a negative one has to survive the trip through the rows.
  EXPECT_EQ(-5, loaded.dialogs.at(300).items.back().x);
  ASSERT_EQ(parsed.menus.size(), loaded.menus.size());
  for (const auto& [id, menu] : parsed.menus) ExpectSameMenuItems(menu.items, loaded.menus.at(id).items);
  // A menu without items must still be present in the table; at would throw if the loader had
  // dropped it.
  EXPECT_TRUE(loaded.menus.at(252).items.empty());
  ASSERT_EQ(5u, loaded.menus.at(251).items[0].children.size());
  EXPECT_EQ("After", loaded.menus.at(251).items[0].children[4].text);
}

TEST(CompiledRows, InconsistentRowsAreRefused) {
  static const res::compiled::ItemRow items[] = {{1, "STATIC", "", 0, 0, 0, 0, 0, 0, 0, 0}};
  static const res::compiled::DialogRow dialogs[] = {
      {5, 0, 0, 0, 0, 1, 1, "", "", 8, 400, false, 0, "", 0, 2}};  // two items, one exists
  res::compiled::Program program{{}, dialogs, items, {}, {}};
  res::ResourceTable table;
  EXPECT_FALSE(res::compiled::Load(program, table));

  // The second member of a menu row is its depth: -1 starts a menu and 0 is an item directly in
  // it. Here an item comes with no menu started.
  static const res::compiled::MenuRow orphan[] = {{7, 0, 1, "no menu started", 0}};
  res::compiled::Program menus{{}, {}, {}, orphan, {}};
  EXPECT_FALSE(res::compiled::Load(menus, table));
  // After the start row at -1 the next depth can only be 0. A row at 1 would need a popup at 0 to
  // hold it, so the load fails.
  static const res::compiled::MenuRow skipped[] = {{7, -1, 0, nullptr, 0}, {7, 1, 1, "too deep", 0}};
  res::compiled::Program deep{{}, {}, {}, skipped, {}};
  EXPECT_FALSE(res::compiled::Load(deep, table));
}

}  // namespace
