// The countries the Advanced page offers, the region codes each one fixes for 2.4 GHz and
// 5 GHz, the channel texts of those codes, and the raw region lists of each chip family.
#pragma once

#include <span>
#include <string_view>

#include "platform/Platform.h"

// The country list in the order of the stored "CountryIndex".
std::span<const char* const> CountryNames();
inline constexpr int kDefaultCountryIndex = 91;  // United Kingdom

// The region codes a country fixes; a country the groups do not name falls into the last
// group, whose 5 GHz code is shown as not verified.
struct CountryRegionCodes {
  int bgCode;
  int aCode;
  bool aVerified;
};
CountryRegionCodes RegionCodesOfCountry(std::string_view country);

// The channels a region code allows, as the page shows them ("" for a code without text).
CString BgChannelText(int code);
CString AChannelText(int code, bool verified);

// The items of the hidden raw region combos for a chip family.
std::span<const char* const> BgRegionItems(int chipFamily);
std::span<const char* const> ARegionItems(int chipFamily);

// The channel numbers a region text spans: a range ("0: CH1-11" is 1 and 11) or a list
// ("CH1,2,...,13" is 1 and 13). Numbers are read after the first "H".
void ParseChannelRange(LPCSTR text, int* first, int* last);

// 40 MHz may be offered: the adapter's EEPROM does not rule it out for the mode, and the
// channels of the region span at least five numbers.
bool Allows40MHz(int wirelessMode, LPCSTR channelText);
