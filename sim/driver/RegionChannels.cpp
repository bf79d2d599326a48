#include "sim/driver/RegionChannels.h"

#include <initializer_list>
#include <iterator>
#include <vector>

namespace sim {

namespace {

struct Range {
  int first;
  int last;
};

// 2.4 GHz, by region code: the first two chip families, then the later ones. A code the
// table does not know gets channels 1-11.
constexpr Range kOlder24[] = {{1, 11}, {1, 11}, {1, 13}, {10, 11}, {10, 13}, {14, 14}, {1, 14}, {3, 9}, {5, 13}};
constexpr Range kLater24[] = {{1, 11}, {1, 13}, {10, 11}, {10, 13}, {14, 14}, {1, 14}, {3, 9}, {5, 13}, {1, 11}};
constexpr Range kUnknown24 = {1, 11};

const std::vector<int> kLow = {36, 40, 44, 48};
const std::vector<int> kMiddle = {52, 56, 60, 64};
const std::vector<int> kHigh = {100, 104, 108, 112, 116, 120, 124, 128, 132, 136, 140};
const std::vector<int> kUpper = {149, 153, 157, 161};

std::vector<int> join(std::initializer_list<std::vector<int>> parts, std::initializer_list<int> extra = {}) {
  std::vector<int> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

// 5 GHz, by region code 0-8; codes 11 and above read as 0. Codes 9 and 10 depend on the family.
std::vector<int> list5GHz(int family, int code) {
  switch (code) {
    case 1: return join({kLow, kMiddle, kHigh});
    case 2: return join({kLow, kMiddle});
    case 3: return join({kMiddle, kUpper});
    case 4: return join({kUpper}, {165});
    case 5: return kUpper;
    case 6: return kLow;
    case 7: return join({kLow, kMiddle, kHigh, kUpper}, {165});
    case 8: return kMiddle;
    case 9:
      if (family == 4 || family == 5) return {34, 38, 42, 46};
      if (family >= 6 && family <= 8) {
        return join({kLow, kMiddle}, {100, 104, 108, 112, 116, 132, 136, 140, 149, 153, 157, 161, 165});
      }
      return {};
    case 10:
      if (family == 4 || family == 5) return {34, 36, 38, 40, 42, 44, 46, 48, 52, 56, 60, 64};
      return {};
    default: return join({kLow, kMiddle, kUpper}, {165});
  }
}

Range range24GHz(int family, int code) {
  const bool older = family == 0 || family == 1;
  const Range* table = older ? kOlder24 : kLater24;
  const int size = static_cast<int>(older ? std::size(kOlder24) : std::size(kLater24));
  return code >= 0 && code < size ? table[code] : kUnknown24;
}

}  // namespace

// Modes 0, 1, 4, 6, 7 and 9 are 2.4 GHz modes, 2 and 8 are 5 GHz modes, 3 and 5 run both; a
// mode the adapter does not know leaves both bands open.
bool RegionChannels::uses24GHz(std::uint32_t wirelessMode) { return wirelessMode != 2 && wirelessMode != 8; }

bool RegionChannels::uses5GHz(std::uint32_t wirelessMode) {
  switch (wirelessMode) {
    case 0: case 1: case 4: case 6: case 7: case 9: return false;
    default: return true;
  }
}

namespace {

// OFDM is the 5 GHz PHY; FHSS, DSSS, HR/DSSS and ERP run at 2.4 GHz. HT runs in the band of a
// PHY beside it, so it opens neither band by itself, and a list that names no PHY of either
// band (HT alone, or types the adapter does not know) leaves both open.
constexpr std::uint32_t kPhyFhss = 1, kPhyDsss = 2, kPhyOfdm = 4, kPhyHrDsss = 5, kPhyErp = 6;

bool has(const std::vector<std::uint32_t>& phyTypes, std::initializer_list<std::uint32_t> wanted) {
  for (std::uint32_t t : phyTypes) {
    for (std::uint32_t w : wanted) {
      if (t == w) return true;
    }
  }
  return false;
}

bool namesABand(const std::vector<std::uint32_t>& phyTypes) {
  return has(phyTypes, {kPhyFhss, kPhyDsss, kPhyHrDsss, kPhyErp, kPhyOfdm});
}

}  // namespace

bool RegionChannels::phys24GHz(const std::vector<std::uint32_t>& phyTypes) {
  return !namesABand(phyTypes) || has(phyTypes, {kPhyFhss, kPhyDsss, kPhyHrDsss, kPhyErp});
}

bool RegionChannels::phys5GHz(const std::vector<std::uint32_t>& phyTypes) {
  return !namesABand(phyTypes) || has(phyTypes, {kPhyOfdm});
}

std::set<int> RegionChannels::allowed(int family, std::uint32_t wirelessMode, int region24, int region5,
                                      const std::vector<std::uint32_t>& phyTypes) {
  std::set<int> out;
  if (uses24GHz(wirelessMode) && phys24GHz(phyTypes)) {
    const Range r = range24GHz(family, region24);
    for (int c = r.first; c <= r.last; ++c) out.insert(c);
  }
  if (uses5GHz(wirelessMode) && phys5GHz(phyTypes)) {
    for (int c : list5GHz(family, region5)) out.insert(c);
  }
  return out;
}

}  // namespace sim
