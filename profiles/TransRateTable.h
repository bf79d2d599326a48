// The desired-rate lists a configuration carries, by wireless mode and the driver key's
// "TransRate" choice. Rates are in 500 kb/s units; a list is eight entries, zero-padded.
#pragma once

#include <array>

#include "platform/base/WinTypes.h"

using DesiredRates = std::array<BYTE, 8>;

// The list a mode starts from before "TransRate" is looked at.
DesiredRates DefaultRatesForMode(int wirelessMode);
// The list for a stored "TransRate" choice. transmitSetting is the advanced page's word:
// 802.11n modes keep every legacy rate only when its MCS field asks for it.
DesiredRates RatesForTransRate(int wirelessMode, int transRate, DWORD transmitSetting);
