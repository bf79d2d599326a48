/*
 * Turns a country name into region codes, a code into its channel text, and a channel text back
 * into the numbers that decide whether 40 MHz is offered. The lookups are linear searches over
 * constant tables; only Allows40MHz also reads global state, the two EEPROM flags. Names in
 * kGroups must match kCountries letter for letter, because a name found in no group silently gets
 * kOtherCountries. ParseChannelRange depends on the form of the channel texts, so their wording
 * matters beyond display.
 */
#include "advanced/CountryRegionTables.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "controller/CoreGlobals.h"

namespace {

// Spelled as the page has always shown and stored them.
constexpr const char* kCountries[] = {
    "Andorra", "Argentina", "Australia", "Austria", "Azerbaijan", "Bahamas", "Bahrain", "Belarus",
    "Belgium", "Belize", "Bolivia", "Bosnia And Herzegovina", "Brazil", "Bulgaria", "Canada", "Chile",
    "China", "Colombia", "Croatia", "Cyprus", "Czech Republic", "Denmark", "Dominican Republic",
    "Egypt", "Estonia", "Finland", "France", "Germany", "Gibraltar", "Greece", "Greenland",
    "Guadeloupe", "Guatemala", "Guyana", "HolySee", "HongKong", "Hungary", "Iceland", "India",
    "Indonesia", "Ireland", "Israel", "Italy", "Japan", "Jordan", "Kazakhstan", "North Korea",
    "Korea Republic", "Kuwait", "Latvia", "Liechtenstein", "Lithuania", "Luxembourg", "Macedonia",
    "Malaysia", "Malta", "Martinique", "Mexico", "Moldova", "Monaco", "Morocco", "Netherlands",
    "NewZealand", "Norway", "Oman", "Pakistan", "Panama", "Paraguay", "Peru", "Philippines",
    "Poland", "Portugal", "PuertoRico", "Qatar", "Romania", "Russian Federation", "San Marino",
    "SaudiArabia", "Serbia And Montengro", "Singapore", "Slovakia", "Slovenia", "South Africa",
    "Spain", "Sweden", "Switzerland", "Taiwan", "Thailand", "Turkey", "Ukraine",
    "United Arab Emirates", "United Kingdom", "United States", "Uruguay", "Uzbekistan", "Venezuela",
    "Vietnam", "VirginIsland", "Rest Of World",
};
// A stored country index is a position in this list, so inserting or moving an entry changes what
// saved indexes mean. This check notices a changed count, not a changed order.
static_assert(std::size(kCountries) == 99);

struct CountryGroup {
  std::initializer_list<std::string_view> countries;
  CountryRegionCodes codes;
};

// The codes stand in the order 2.4 GHz, 5 GHz, verified: Japan's {5, 2, true} gives channels 1 to
// 14 and 36 to 64. No country is in two groups, so the order of the groups has no effect.
const CountryGroup kGroups[] = {
    {{"Bahamas", "Guatemala"}, {0, 0, true}},
    {{"Brazil", "Canada", "Colombia", "United States"}, {0, 7, true}},
    {{"Dominican Republic"}, {0, 5, true}},
    {{"Taiwan"}, {0, 3, true}},
    {{"Portugal"}, {0, 1, true}},
    {{"Martinique", "Pakistan", "VirginIsland"}, {0, 7, false}},
    {{"Japan"}, {5, 2, true}},
    {{"Malaysia"}, {1, 3, true}},
    {{"HongKong", "India", "Mexico", "NewZealand", "SaudiArabia", "Singapore"}, {1, 0, true}},
    {{"Austria", "Belgium", "Bulgaria", "Cyprus", "Czech Republic", "Denmark", "Estonia", "Finland",
      "France", "Germany", "Greece", "Hungary", "Iceland", "Ireland", "Italy", "Latvia",
      "Liechtenstein", "Lithuania", "Luxembourg", "Malta", "Netherlands", "Norway", "Poland",
      "Slovakia", "Slovenia", "Spain", "Sweden", "Switzerland", "United Kingdom"},
     {1, 1, true}},
    {{"Philippines", "South Africa", "Rest Of World"}, {1, 7, true}},
    {{"Chile", "China", "Indonesia", "Peru", "Venezuela"}, {1, 4, true}},
    {{"Egypt", "Israel", "Turkey"}, {1, 2, true}},
    {{"Australia", "Jordan"}, {1, 6, true}},
    {{"Argentina"}, {1, 8, true}},
};
// Andorra, for example, is in no group and ends up here.
constexpr CountryRegionCodes kOtherCountries = {1, 7, false};

struct ChannelText {
  int code;
  const char* text;
};

// Codes 0, 1 and 5 are the only 2.4 GHz codes that kGroups uses; a group with a new code needs a
// row here, or its text is empty.
const ChannelText kBgChannelTexts[] = {
    {0, "CH1,2,3,4,5,6,7,8,9,10,11"},
    {1, "CH1,2,3,4,5,6,7,8,9,10,11,12,13"},
    {5, "CH1,2,3,4,5,6,7,8,9,10,11,12,13,14"},
};

// The line breaks inside two of the texts only wrap them for display. They follow a comma in
// mid-list, so the first and last channel are still found.
const ChannelText kAChannelTexts[] = {
    {0, "CH36,40,44,48,52,56,60,64,149,153,157,161,165"},
    {1, "CH36,40,44,48,52,56,60,64,100,104,108,\n112,116,120,124,128,132,136,140"},
    {2, "CH36,40,44,48,52,56,60,64"},
    {3, "CH52,56,60,64,149,153,157,161"},
    {4, "CH149,153,157,161,165"},
    {5, "CH149,153,157,161"},
    {6, "CH36,40,44,48"},
    {7, "CH36,40,44,48,52,56,60,64,100,104,108,\n112,116,120,124,128,132,136,140,149,153,157,161,165"},
    {8, "CH52,56,60,64"},
};
constexpr const char* kNotVerified = "No been Verified";

constexpr const char* kBgRegionsEarly[] = {
    "0: FCC, CH1-11",   "1: IC (Canada), CH1-11", "2: ETSI, CH1-13",        "3: SPAIN, CH10-11",
    "4: FRANCE, CH10-13", "5: MKK, CH14",         "6: MKK1(TELEC), CH1-14", "7: ISRAEL, CH3-9",
};
// The same number can mean other channels than in the early list: 4 is CH10-13 there and CH14
// here. An index must be read against the list of its own chip family.
constexpr const char* kBgRegionsLater[] = {
    "0: CH1-11", "1: CH1-13", "2: CH10-11", "3: CH10-13", "4: CH14", "5: CH1-14", "6: CH3-9", "7: CH5-13",
};

// Codes 0-8 are common to every family; later families add their own codes 9 and 10.
#define A_REGIONS_COMMON                                                                              \
  "0: CH 36,40,44,48,52,56,60,64,149,153,157,161,165",                                                \
      "1: CH 36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140",                    \
      "2: CH 36,40,44,48,52,56,60,64", "3: CH 52,56,60,64,149,153,157,161", "4: CH 149,153,157,161,165", \
      "5: CH 149,153,157,161", "6: CH 36,40,44,48",                                                   \
      "7: CH 36,40,44,48,52,56,60,64,100,104,108,112,116,120,124,128,132,136,140,149,153,157,161,165", \
      "8: CH 52, 56, 60, 64"
constexpr const char* kARegionsEarly[] = {A_REGIONS_COMMON};
constexpr const char* kARegionsMiddle[] = {
    A_REGIONS_COMMON, "9: CH 34, 38, 42, 46", "10: CH 34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64"};
// Code 9 is reused: channels 34 to 46 in the middle list, a list from 36 to 165 here.
constexpr const char* kARegionsLater[] = {
    A_REGIONS_COMMON,
    "9: CH 36, 40, 44, 48, 52, 56, 60, 64, 100, 104, 108, 112, 116, 132, 136, 140, 149, 153, 157, 161, 165"};
#undef A_REGIONS_COMMON

// Searches by code because a code need not be its row's position: 2.4 GHz code 5 is in the third
// row.
CString TextOfCode(std::span<const ChannelText> table, int code) {
  for (const ChannelText& row : table) {
    if (row.code == code) return CString(row.text);
  }
  return CString();
}

// The decimal number at the start of text after blanks, as the C library reads it.
int LeadingNumber(const std::string& text) { return std::atoi(text.c_str()); }

}  // namespace

std::span<const char* const> CountryNames() { return kCountries; }

// The comparison is exact, case and spaces included, so "Hong Kong" would miss "HongKong" and get
// the fallback codes.
CountryRegionCodes RegionCodesOfCountry(std::string_view country) {
  for (const CountryGroup& group : kGroups) {
    for (std::string_view name : group.countries) {
      if (name == country) return group.codes;
    }
  }
  return kOtherCountries;
}

CString BgChannelText(int code) { return TextOfCode(kBgChannelTexts, code); }

// The flag outranks the code: Pakistan's code 7 has a text, but its group is unverified, so the
// notice is returned instead.
CString AChannelText(int code, bool verified) {
  if (!verified) return CString(kNotVerified);
  return TextOfCode(kAChannelTexts, code);
}

std::span<const char* const> BgRegionItems(int chipFamily) {
  if (chipFamily <= 1) return kBgRegionsEarly;
  return kBgRegionsLater;
}

// Item 10 exists only for families 2 to 5; an index kept from one of those can lie past the end of
// the other lists.
std::span<const char* const> ARegionItems(int chipFamily) {
  if (chipFamily <= 1) return kARegionsEarly;
  if (chipFamily <= 5) return kARegionsMiddle;
  return kARegionsLater;
}

void ParseChannelRange(LPCSTR text, int* first, int* last) {
  // A null text is treated as empty and gives 0 for both numbers.
  std::string rest = text != NULL ? text : "";
  // Without this cut the region code would be taken for the first channel: "7: CH5-13" would start
  // at 7 instead of 5.
  const std::size_t h = rest.find('H');
  if (h != std::string::npos) rest = rest.substr(h + 1);
  const std::size_t firstDash = rest.find('-');
  const std::size_t lastDash = rest.rfind('-');
  *first = LeadingNumber(rest.substr(0, firstDash));
  // "1-11" gives 1 and 11 here. Without a dash the last comma decides, so "36,40,44,48" gives 36
  // and 48, and a lone "14" gives 14 twice.
  if (lastDash != std::string::npos) {
    *last = LeadingNumber(rest.substr(lastDash + 1));
    return;
  }
  // A list of channels spans from its first to its last entry; reading only the first entry
  // made every list look like one channel, so 40 MHz was never offered.
  const std::size_t lastComma = rest.rfind(',');
  *last = lastComma == std::string::npos ? *first : LeadingNumber(rest.substr(lastComma + 1));
}

bool Allows40MHz(int wirelessMode, LPCSTR channelText) {
  // A flag that is not set rules out 40 MHz for its modes, whatever the channels are. Modes other
  // than 7, 8 and 9 depend on the channels alone.
  if (!g_bEepromBit8Off && (wirelessMode == 7 || wirelessMode == 9)) return false;
  if (!g_bEepromBit9Off && wirelessMode == 8) return false;
  int first = 0;
  int last = 0;
  ParseChannelRange(channelText, &first, &last);
  // CH1-11 differs by 10 and passes, while CH10-13 differs by 3 and fails. The unverified notice
  // and an empty text both parse as 0 and 0, so they are refused too.
  return last - first >= 4;
}
