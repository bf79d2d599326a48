#include "profiles/TransRateTable.h"

namespace {

enum class ModeFamily { Cck, Ofdm, Ht, Mixed };

constexpr DesiredRates kAllRates = {108, 96, 72, 48, 22, 11, 4, 2};
constexpr DesiredRates kCckRates = {22, 11, 4, 2, 0, 0, 0, 0};
constexpr DesiredRates kOfdmRates = {108, 96, 72, 48, 36, 24, 18, 12};
constexpr DesiredRates kTopRateOnly = {108, 0, 0, 0, 0, 0, 0, 0};
constexpr DesiredRates kNoRates = {};

// A fixed "TransRate" choice n (from 1) picks the single rate at n - 1.
constexpr BYTE kOfdmSingleRates[] = {12, 18, 24, 36, 48, 72, 96, 108};
constexpr BYTE kMixedSingleRates[] = {2, 4, 11, 22, 12, 18, 24, 36, 48, 72, 96, 108};

// The MCS field of the transmit setting (bits 4-10) at 33 means "every legacy rate".
constexpr DWORD kMcsFieldMask = 0x7F0;
constexpr DWORD kMcsAllLegacyRates = 0x210;

ModeFamily FamilyOf(int mode) {
  switch (mode) {
    case 1: return ModeFamily::Cck;
    case 2:
    case 4: return ModeFamily::Ofdm;
    case 5:
    case 6:
    case 8:
    case 9: return ModeFamily::Ht;
    default: return ModeFamily::Mixed;
  }
}

template <std::size_t N>
bool PickSingle(const BYTE (&rates)[N], int choice, DesiredRates* out) {
  if (choice < 1 || choice > static_cast<int>(N)) return false;
  *out = kNoRates;
  (*out)[0] = rates[choice - 1];
  return true;
}

}  // namespace

DesiredRates DefaultRatesForMode(int wirelessMode) {
  // Modes 2 and 4 start from the CCK list too; "TransRate" replaces it with theirs.
  if (wirelessMode == 1 || wirelessMode == 2 || wirelessMode == 4) return kCckRates;
  if (FamilyOf(wirelessMode) == ModeFamily::Ht) return kNoRates;
  return kAllRates;
}

DesiredRates RatesForTransRate(int wirelessMode, int transRate, DWORD transmitSetting) {
  // A choice beyond what the mode offers is "automatic".
  if (wirelessMode == 1 && transRate > 4) transRate = 0;
  if (wirelessMode == 2 && transRate > 8) transRate = 0;
  DesiredRates rates = kNoRates;
  switch (FamilyOf(wirelessMode)) {
    case ModeFamily::Ht:
      return (transmitSetting & kMcsFieldMask) == kMcsAllLegacyRates ? kAllRates : kTopRateOnly;
    case ModeFamily::Ofdm:
      return PickSingle(kOfdmSingleRates, transRate, &rates) ? rates : kOfdmRates;
    case ModeFamily::Cck:
      return PickSingle(kMixedSingleRates, transRate, &rates) ? rates : kCckRates;
    case ModeFamily::Mixed:
      break;
  }
  return PickSingle(kMixedSingleRates, transRate, &rates) ? rates : kAllRates;
}
