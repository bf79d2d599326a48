// The filter list as the open dialog reads it, from the caller's NUL-separated pairs and from
// the framework's '|'-separated text, and the patterns the list then answers to.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/comdlg/FileFilter.h"
#include "platform/comdlg/Wildcard.h"
#include "platform/mfc/CFileDialog.h"

using comdlg::FileFilter;
using comdlg::Wildcard;

namespace {

struct FrameworkFilterCase {
  const char* name;
  const char* text;  // as passed to CFileDialog
  std::vector<std::pair<std::string, std::vector<std::string>>> entries;
};
void PrintTo(const FrameworkFilterCase& c, std::ostream* os) { *os << c.name; }

class FrameworkFilter : public ::testing::TestWithParam<FrameworkFilterCase> {};

TEST_P(FrameworkFilter, BecomesTheDescriptionsAndTheirPatterns) {
  const FrameworkFilterCase& c = GetParam();
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, c.text);
  const FileFilter filter = FileFilter::FromList(dialog.m_ofn.lpstrFilter);
  ASSERT_EQ(filter.entries().size(), c.entries.size());
  for (size_t i = 0; i < c.entries.size(); ++i) {
    EXPECT_EQ(filter.entries()[i].description, c.entries[i].first) << i;
    EXPECT_EQ(filter.entries()[i].patterns, c.entries[i].second) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameworkFilter,
    ::testing::Values(
        FrameworkFilterCase{"PipeSeparatedPairs", "PAC Files (*.pac)|*.pac|All Files (*.*)|*.*||",
                            {{"PAC Files (*.pac)", {"*.pac"}}, {"All Files (*.*)", {"*.*"}}}},
        // The EAP-FAST page passes its description alone: it lists every file.
        FrameworkFilterCase{"NoPipeIsOneDescriptionWithoutPattern", "PAC Files(*.pac)",
                            {{"PAC Files(*.pac)", {}}}},
        FrameworkFilterCase{"SeveralPatternsSplitAtSemicolons",
                            "Certificates|*.cer; *.crt;;*.pem|", {{"Certificates", {"*.cer", "*.crt", "*.pem"}}}},
        FrameworkFilterCase{"WithoutTheClosingPipes", "Text|*.txt", {{"Text", {"*.txt"}}}},
        FrameworkFilterCase{"LastDescriptionWithoutPattern", "Text|*.txt|Anything",
                            {{"Text", {"*.txt"}}, {"Anything", {}}}},
        FrameworkFilterCase{"Empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileFilter, StopsAtTheListsEndAndNeverReadsPastItsBuffer) {
  // Everything after the closing empty string is not part of the list.
  const char list[] = "Text\0*.txt\0\0Ghost\0*.g\0";
  const FileFilter filter = FileFilter::FromBytes(std::span<const char>(list, sizeof list));
  ASSERT_EQ(filter.entries().size(), 1u);
  EXPECT_EQ(filter.entries()[0].description, "Text");

  // A buffer that ends inside a string: the cut string is dropped.
  const char cut[] = {'T', 'e', 'x', 't', '\0', '*', '.', 't'};
  const FileFilter partial = FileFilter::FromBytes(std::span<const char>(cut, sizeof cut));
  ASSERT_EQ(partial.entries().size(), 1u);
  EXPECT_TRUE(partial.entries()[0].patterns.empty());

  // A list that lost its terminator is read no further than the bound.
  std::vector<char> runaway(FileFilter::kMaxText + 64, 'x');
  runaway.back() = '\0';
  const FileFilter bounded = FileFilter::FromList(runaway.data());
  EXPECT_TRUE(bounded.empty());

  EXPECT_TRUE(FileFilter::FromList(nullptr).empty());
}

TEST(FileFilter, StartsOnTheRequestedTypeOrTheFirst) {
  const char list[] = "A\0*.a\0B\0*.b\0\0";
  const FileFilter filter = FileFilter::FromList(list);
  const std::pair<DWORD, DWORD> cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 1}, {0xFFFFFFFF, 1}};
  for (auto [requested, start] : cases) EXPECT_EQ(filter.StartIndex(requested), start) << requested;
  EXPECT_EQ(filter.PatternsOf(2), std::vector<std::string>{"*.b"});
}

TEST(Wildcard, MatchesAsTheFileDialogsDo) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.pac", "user.pac", true},      {"*.pac", "USER.PAC", true},
      {"*.pac", "user.pac.bak", false}, {"*.pac", "pac", false},
      {"*.*", "readme", true},          {"*", "anything.at.all", true},
      {"readme.*", "readme", true},     {"readme.*", "readme.txt", true},
      {"*.", "readme", true},           {"*.", "readme.txt", false},
      {"a?c.txt", "abc.txt", true},     {"a?c.txt", "ac.txt", false},
      {"*a*b*c", "xxaybzzc", true},     {"*a*b*c", "xxaybzz", false},
      {"**.pac", "x.pac", true},        {"", "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wildcard::Matches(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
  EXPECT_TRUE(Wildcard::MatchesAny({}, "x.bin"));
  EXPECT_TRUE(Wildcard::MatchesAny({"*.cer", "*.pac"}, "x.pac"));
  EXPECT_FALSE(Wildcard::MatchesAny({"*.cer", "*.pac"}, "x.txt"));
  // Many stars must not cost more than a walk: this would take ages with naive backtracking.
  EXPECT_FALSE(Wildcard::Matches(std::string(60, '*') + "b", std::string(5000, 'a')));
}

}  // namespace
