#include "mainwnd/httable/CHTTable.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// Legacy index -> "rate,width". Index 3 carries a stray ".0" that the reader below tolerates:
// reading the rate stops where the number stops.
constexpr const char* kLegacyRates[15] = {
    "54.0,20",  "81.0,20",  "108.0,20", "121.5.0,20", "135.0,20",
    "54.0,20",  "81.0,20",  "108.0,20", "121.5,20",   "135.0,20",
    "108.0,40", "162.0,40", "216.0,40", "243.0,40",   "270.0,40",
};

// Rates of MCS 0..15 (one and two spatial streams) per width and guard interval, as the
// adapter's documentation lists them; the 20 MHz short-GI rates of two streams keep three
// decimals.
struct HtRow {
  const char* prefix;
  double rates[16];
};
constexpr HtRow kHtRows[] = {
    {"20,800,", {6.5, 13.0, 19.5, 26.0, 39.0, 52.0, 58.5, 65.0,
                 13.0, 26.0, 39.0, 52.0, 78.0, 104.0, 117.0, 130.0}},
    {"20,400,", {7.2, 14.4, 21.7, 28.9, 43.3, 57.8, 65.0, 72.2,
                 14.444, 28.889, 43.333, 57.778, 86.667, 115.556, 130.0, 144.444}},
    {"40,800,", {13.5, 27.0, 40.5, 54.0, 81.0, 108.0, 121.5, 135.0,
                 27.0, 54.0, 81.0, 108.0, 162.0, 216.0, 243.0, 270.0}},
    {"40,400,", {15.0, 30.0, 45.0, 60.0, 90.0, 120.0, 135.0, 150.0,
                 30.0, 60.0, 90.0, 120.0, 180.0, 240.0, 270.0, 300.0}},
};

// MCS 32 (duplicate 6 Mb/s) and 33 exist only at 40 MHz.
struct HtExtra {
  const char* key;
  double rate;
};
constexpr HtExtra kHtExtras[] = {
    {"40,800,32", 6.0},
    {"40,800,33", 39.0},
    {"40,400,32", 6.7},
    {"40,400,33", 43.3},
};

constexpr int kMaxLegacyIndex = 14;
constexpr int kMcsDuplicate = 32;

}  // namespace

CHTTable::CHTTable() = default;

CHTTable::~CHTTable() {
  m_legacy.clear();
  m_ht.clear();
}

void CHTTable::Init() {
  FillLegacyTable();
  FillHtTable();
}

void CHTTable::FillLegacyTable() {
  for (int i = 0; i <= kMaxLegacyIndex; ++i) m_legacy.emplace(i, CString(kLegacyRates[i]));
}

void CHTTable::FillHtTable() {
  for (const HtRow& row : kHtRows) {
    for (int mcs = 0; mcs < 16; ++mcs) {
      CString key;
      key.Format("%s%d", row.prefix, mcs);
      m_ht.emplace(key, row.rates[mcs]);
    }
  }
  for (const HtExtra& extra : kHtExtras) m_ht.emplace(CString(extra.key), extra.rate);
}

BOOL CHTTable::GetRateByIndex(int index, double& rate, int& width) const {
  if (index > kMaxLegacyIndex) return FALSE;
  const auto it = m_legacy.find(index);
  if (it == m_legacy.end()) return FALSE;
  const char* text = it->second.GetString();
  const char* end = text + std::strlen(text);
  const char* comma = std::strchr(text, ',');
  if (comma == nullptr) return FALSE;
  double r = 0;
  int w = 0;
  std::from_chars(text, comma, r);  // stops at the first character that ends the number
  std::from_chars(comma + 1, end, w);
  rate = r;
  width = w;
  return TRUE;
}

BOOL CHTTable::GetHTRate(BOOL is40MHz, BOOL shortGuardInterval, int mcs, double& rate) const {
  if (!is40MHz && mcs == kMcsDuplicate && (shortGuardInterval == 0 || shortGuardInterval == 1)) {
    return FALSE;
  }
  CString key;
  key.Format("%s%s%d", is40MHz ? "40," : "20,", shortGuardInterval == 1 ? "400," : "800,", mcs);
  const auto it = m_ht.find(key);
  if (it == m_ht.end()) return FALSE;
  rate = it->second;
  return TRUE;
}
