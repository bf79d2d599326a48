// The country list, the region codes each country fixes, the channel texts of the codes, the
// raw region lists of the chip families, and the channel span that decides whether 40 MHz may
// be offered.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "advanced/CountryRegionTables.h"
#include "controller/CoreGlobals.h"
#include "tests/support/CaseName.h"

namespace {

TEST(CountryList, HoldsTheNinetyNineNamesInTheStoredIndexOrder) {
  const std::vector<std::string> expected = {
      "Andorra", "Argentina", "Australia", "Austria", "Azerbaijan", "Bahamas", "Bahrain", "Belarus", "Belgium",
      "Belize", "Bolivia", "Bosnia And Herzegovina", "Brazil", "Bulgaria", "Canada", "Chile", "China", "Colombia",
      "Croatia", "Cyprus", "Czech Republic", "Denmark", "Dominican Republic", "Egypt", "Estonia", "Finland",
      "France", "Germany", "Gibraltar", "Greece", "Greenland", "Guadeloupe", "Guatemala", "Guyana", "HolySee",
      "HongKong", "Hungary", "Iceland", "India", "Indonesia", "Ireland", "Israel", "Italy", "Japan", "Jordan",
      "Kazakhstan", "North Korea", "Korea Republic", "Kuwait", "Latvia", "Liechtenstein", "Lithuania",
      "Luxembourg", "Macedonia", "Malaysia", "Malta", "Martinique", "Mexico", "Moldova", "Monaco", "Morocco",
      "Netherlands", "NewZealand", "Norway", "Oman", "Pakistan", "Panama", "Paraguay", "Peru", "Philippines",
      "Poland", "Portugal", "PuertoRico", "Qatar", "Romania", "Russian Federation", "San Marino", "SaudiArabia",
      "Serbia And Montengro", "Singapore", "Slovakia", "Slovenia", "South Africa", "Spain", "Sweden",
      "Switzerland", "Taiwan", "Thailand", "Turkey", "Ukraine", "United Arab Emirates", "United Kingdom",
      "United States", "Uruguay", "Uzbekistan", "Venezuela", "Vietnam", "VirginIsland", "Rest Of World"};
  const auto names = CountryNames();
  ASSERT_EQ(names.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(std::string(names[i]), expected[i]) << "index " << i;
  EXPECT_EQ(std::string(names[kDefaultCountryIndex]), "United Kingdom");
}

struct GroupCase {
  std::vector<const char*> countries;
  CountryRegionCodes codes;
};
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.countries.front() << " " << c.codes.bgCode << " " << c.codes.aCode << (c.codes.aVerified ? "" : " unverified");
}

class CountryGroups : public ::testing::TestWithParam<GroupCase> {};

TEST_P(CountryGroups, EveryMemberFixesTheGroupsCodes) {
  const GroupCase& c = GetParam();
  const auto names = CountryNames();
  const std::set<std::string> listed(names.begin(), names.end());
  const bool othersRow = std::string(c.countries.front()) == "Greenland";
  for (const char* country : c.countries) {
    // A group names countries as the list spells them.
    if (!othersRow) {
      EXPECT_TRUE(listed.count(country)) << country;
    }
    const CountryRegionCodes got = RegionCodesOfCountry(country);
    EXPECT_EQ(got.bgCode, c.codes.bgCode) << country;
    EXPECT_EQ(got.aCode, c.codes.aCode) << country;
    EXPECT_EQ(got.aVerified, c.codes.aVerified) << country;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CountryGroups,
    ::testing::Values(
        GroupCase{{"Bahamas", "Guatemala"}, {0, 0, true}},
        GroupCase{{"Brazil", "Canada", "Colombia", "United States"}, {0, 7, true}},
        GroupCase{{"Dominican Republic"}, {0, 5, true}}, GroupCase{{"Taiwan"}, {0, 3, true}},
        GroupCase{{"Portugal"}, {0, 1, true}}, GroupCase{{"Martinique", "Pakistan", "VirginIsland"}, {0, 7, false}},
        GroupCase{{"Japan"}, {5, 2, true}}, GroupCase{{"Malaysia"}, {1, 3, true}},
        GroupCase{{"HongKong", "India", "Mexico", "NewZealand", "SaudiArabia", "Singapore"}, {1, 0, true}},
        GroupCase{{"Austria", "Belgium", "Bulgaria", "Cyprus", "Czech Republic", "Denmark", "Estonia", "Finland",
                   "France", "Germany", "Greece", "Hungary", "Iceland", "Ireland", "Italy", "Latvia",
                   "Liechtenstein", "Lithuania", "Luxembourg", "Malta", "Netherlands", "Norway", "Poland",
                   "Slovakia", "Slovenia", "Spain", "Sweden", "Switzerland", "United Kingdom"},
                  {1, 1, true}},
        GroupCase{{"Philippines", "South Africa", "Rest Of World"}, {1, 7, true}},
        GroupCase{{"Chile", "China", "Indonesia", "Peru", "Venezuela"}, {1, 4, true}},
        GroupCase{{"Egypt", "Israel", "Turkey"}, {1, 2, true}}, GroupCase{{"Australia", "Jordan"}, {1, 6, true}},
        GroupCase{{"Argentina"}, {1, 8, true}},
        // Names no group lists, spellings the list does not use, and an empty selection.
        GroupCase{{"Greenland", "Andorra", "North Korea", "Vietnam", "Hong Kong", "japan", ""}, {1, 7, false}}),
    testsupport::PrintedCaseName());

struct ChannelTextCase {
  bool aBand;
  int code;
  bool verified;
  const char* text;
};
void PrintTo(const ChannelTextCase& c, std::ostream* os) {
  *os << (c.aBand ? "A" : "BG") << " code " << c.code << (c.verified ? "" : " unverified");
}

class ChannelTexts : public ::testing::TestWithParam<ChannelTextCase> {};

TEST_P(ChannelTexts, ShowTheCodesChannels) {
  const ChannelTextCase& c = GetParam();
  const CString text = c.aBand ? AChannelText(c.code, c.verified) : BgChannelText(c.code);
  EXPECT_EQ(std::string(text), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChannelTexts,
    ::testing::Values(
        ChannelTextCase{false, 0, true, "CH1,2,3,4,5,6,7,8,9,10,11"},
        ChannelTextCase{false, 1, true, "CH1,2,3,4,5,6,7,8,9,10,11,12,13"},
        ChannelTextCase{false, 5, true, "CH1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
        ChannelTextCase{true, 0, true, "CH36,40,44,48,52,56,60,64,149,153,157,161,165"},
        ChannelTextCase{true, 1, true, "CH36,40,44,48,52,56,60,64,100,104,108,\n112,116,120,124,128,132,136,140"},
        ChannelTextCase{true, 2, true, "CH36,40,44,48,52,56,60,64"},
        ChannelTextCase{true, 3, true, "CH52,56,60,64,149,153,157,161"},
        ChannelTextCase{true, 4, true, "CH149,153,157,161,165"}, ChannelTextCase{true, 5, true, "CH149,153,157,161"},
        ChannelTextCase{true, 6, true, "CH36,40,44,48"},
        ChannelTextCase{true, 7, true,
                        "CH36,40,44,48,52,56,60,64,100,104,108,\n112,116,120,124,128,132,136,140,149,153,157,161,165"},
        ChannelTextCase{true, 8, true, "CH52,56,60,64"}, ChannelTextCase{true, 7, false, "No been Verified"}),
    testsupport::PrintedCaseName());

TEST(RegionLists, EachChipFamilyGetsItsOwnItems) {
  EXPECT_EQ(BgRegionItems(0).size(), 8u);
  EXPECT_EQ(std::string(BgRegionItems(1)[1]), "1: IC (Canada), CH1-11");
  EXPECT_EQ(std::string(BgRegionItems(2)[7]), "7: CH5-13");
  EXPECT_EQ(std::string(BgRegionItems(8)[0]), "0: CH1-11");
  EXPECT_EQ(ARegionItems(1).size(), 9u);
  EXPECT_EQ(std::string(ARegionItems(0)[8]), "8: CH 52, 56, 60, 64");
  ASSERT_EQ(ARegionItems(4).size(), 11u);
  EXPECT_EQ(std::string(ARegionItems(4)[9]), "9: CH 34, 38, 42, 46");
  EXPECT_EQ(std::string(ARegionItems(5)[10]), "10: CH 34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64");
  ASSERT_EQ(ARegionItems(6).size(), 10u);
  EXPECT_EQ(std::string(ARegionItems(8)[9]),
            "9: CH 36, 40, 44, 48, 52, 56, 60, 64, 100, 104, 108, 112, 116, 132, 136, 140, 149, 153, 157, 161, 165");
}

struct RangeCase {
  const char* text;
  int first;
  int last;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.text; }

class ChannelRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ChannelRange, ReadsTheFirstAndLastChannel) {
  int first = -1;
  int last = -1;
  ParseChannelRange(GetParam().text, &first, &last);
  EXPECT_EQ(first, GetParam().first);
  EXPECT_EQ(last, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Table, ChannelRange,
                         ::testing::Values(RangeCase{"0: CH1-11", 1, 11}, RangeCase{"4: CH14", 14, 14},
                                           RangeCase{"7: CH5-13", 5, 13}, RangeCase{"2: ETSI, CH1-13", 1, 13},
                                           // The channel texts the country handler shows are lists.
                                           RangeCase{"CH1,2,3,4,5,6,7,8,9,10,11", 1, 11},
                                           RangeCase{"CH1,2,3,4,5,6,7,8,9,10,11,12,13,14", 1, 14},
                                           RangeCase{"CH 3 - 9", 3, 9}, RangeCase{"", 0, 0}),
                         testsupport::PrintedCaseName());

struct FortyCase {
  const char* name;
  int mode;
  BOOL bit8Off;
  BOOL bit9Off;
  const char* text;
  bool allowed;
};
void PrintTo(const FortyCase& c, std::ostream* os) { *os << c.name; }

class FortyMHzRule : public ::testing::TestWithParam<FortyCase> {};

TEST_P(FortyMHzRule, FollowsTheEepromAndTheChannelSpan) {
  const FortyCase& c = GetParam();
  g_bEepromBit8Off = c.bit8Off;
  g_bEepromBit9Off = c.bit9Off;
  EXPECT_EQ(Allows40MHz(c.mode, c.text), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FortyMHzRule,
    ::testing::Values(FortyCase{"BgnListOf11", 9, TRUE, TRUE, "CH1,2,3,4,5,6,7,8,9,10,11", true},
                      FortyCase{"BgnRange1To11", 9, TRUE, TRUE, "0: CH1-11", true},
                      FortyCase{"OneChannel", 9, TRUE, TRUE, "4: CH14", false},
                      FortyCase{"SpanOfFour", 5, TRUE, TRUE, "CH10-13", false},
                      FortyCase{"SpanOfFive", 5, TRUE, TRUE, "CH10-14", true},
                      FortyCase{"Bit8OnRulesOutBgn", 9, FALSE, TRUE, "CH1,2,3,4,5,6,7,8,9,10,11", false},
                      FortyCase{"Bit8OnLeavesAbgn", 5, FALSE, TRUE, "CH1,2,3,4,5,6,7,8,9,10,11", true},
                      FortyCase{"Bit9OnRulesOutAn", 8, TRUE, FALSE, "CH1,2,3,4,5,6,7,8,9,10,11", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
