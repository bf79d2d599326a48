#include "controller/decoder/DescribeBss.h"

#include <cstdio>

#include "controller/decoder/BssElementWalk.h"

namespace {

const char* Bool(bool v) { return v ? "TRUE" : "FALSE"; }
// The pages' booleans are "TRUE" only for exactly 1.
const char* BoolOf(DWORD v) { return v == 1 ? "TRUE" : "FALSE"; }

std::string SecurityText(const BssFacts& f) {
  struct Named {
    bool BssFacts::*flag;
    const char* text;
  };
  static constexpr Named kAuth[] = {
      {&BssFacts::wpa, "WPA+"},   {&BssFacts::wpaPsk, "WPA-PSK+"},   {&BssFacts::wpaNone, "WPA-NONE+"},
      {&BssFacts::wpa2, "WPA2+"}, {&BssFacts::wpa2Psk, "WPA2-PSK+"}, {&BssFacts::wpa2None, "WPA2-NONE+"},
  };
  std::string auth;
  for (const Named& n : kAuth) {
    if (f.*n.flag) auth += n.text;
  }
  std::string cipher;
  if (f.tkip) cipher += "TKIP+";
  if (f.wrap || f.ccmp) cipher += "AES+";
  auth = auth.empty() ? "Unknown" : auth.substr(0, auth.size() - 1);
  cipher = cipher.empty() ? "None" : cipher.substr(0, cipher.size() - 1);
  return auth + ";" + cipher;
}

std::string CcxText(const BssFacts& f) {
  return std::string(Bool(f.cckm)) + ";" + Bool(f.cmic) + ";" + Bool(f.ckip);
}

std::string WpsText(const BssFacts& f) {
  const std::string* fields[] = {&f.wpsMethods, &f.wpsPasswordId, &f.wpsRegistrar, &f.wpsState,
                                 &f.wpsVersion, &f.wpsLocked,     &f.wpsUuid,      &f.wpsBands};
  std::string text;
  for (const std::string* field : fields) {
    text += field->empty() ? "Unknown" : *field;
    text += ';';
  }
  return text + Bool(f.wpsPresent);
}

// The 802.11n fields in the order the detail page reads them: each is a bit field of one
// source value, shown as a boolean or as a decimal.
enum class HtSource { Zero, SecondaryOffset, Coexistence, NeighborWord, CapPresent, CapWord,
                      Ampdu, McsByte12, Primary, InfoByte1, OpWord2, OpWord4,
                      Mcs0, Mcs1, Mcs2, Mcs3, InfoPresent };
enum class HtFormat { Bool, Number };
struct HtField {
  HtSource source;
  unsigned shift;
  DWORD mask;
  HtFormat format;
};

DWORD SourceValue(const BssFacts& f, HtSource s) {
  switch (s) {
    case HtSource::Zero: return 0;
    case HtSource::SecondaryOffset: return f.secondaryChannelOffset;
    case HtSource::Coexistence: return f.coexistenceSupport;
    case HtSource::NeighborWord: return f.neighborReportWord;
    case HtSource::CapPresent: return f.htCapabilitiesPresent ? 1 : 0;
    case HtSource::CapWord: return f.htCapabilityWord;
    case HtSource::Ampdu: return f.ampduParameters;
    case HtSource::McsByte12: return f.mcsSetByte12;
    case HtSource::Primary: return f.primaryChannel;
    case HtSource::InfoByte1: return f.htInformationByte1;
    case HtSource::OpWord2: return f.htOperationWord2;
    case HtSource::OpWord4: return f.htOperationWord4;
    case HtSource::Mcs0: return f.basicMcsSet[0];
    case HtSource::Mcs1: return f.basicMcsSet[1];
    case HtSource::Mcs2: return f.basicMcsSet[2];
    case HtSource::Mcs3: return f.basicMcsSet[3];
    case HtSource::InfoPresent: return f.htInformationPresent ? 1 : 0;
  }
  return 0;
}

using S = HtSource;
constexpr HtFormat B = HtFormat::Bool;
constexpr HtFormat N = HtFormat::Number;
constexpr DWORD kAll = 0xFFFFFFFFu;
constexpr HtField kHtFields[] = {
    {S::SecondaryOffset, 0, kAll, N},  // 1
    {S::Coexistence, 0, kAll, B},      // 2 20/40 coexistence management
    {S::NeighborWord, 11, 1, B},       // 3
    {S::NeighborWord, 12, 1, B},       // 4
    {S::CapPresent, 0, kAll, B},       // 5
    {S::CapWord, 0, 1, B},             // 6 LDPC coding
    {S::CapWord, 1, 1, N},             // 7 supported channel width set
    {S::CapWord, 2, 3, N},             // 8 SM power save
    {S::CapWord, 4, 1, B},             // 9 HT-greenfield
    {S::CapWord, 5, 1, B},             // 10 short GI 20
    {S::CapWord, 6, 1, B},             // 11 short GI 40
    {S::CapWord, 7, 1, B},             // 12 Tx STBC
    {S::CapWord, 8, 3, N},             // 13 Rx STBC
    {S::CapWord, 10, 1, B},            // 14 HT-delayed Block Ack
    {S::CapWord, 11, 1, N},            // 15 maximum A-MSDU length
    {S::CapWord, 12, 1, B},            // 16 DSSS/CCK in 40 MHz
    {S::CapWord, 13, 1, B},            // 17 PSMP
    {S::Zero, 0, 0, B},                // 18
    {S::Zero, 0, 0, B},                // 19
    {S::CapWord, 14, 1, B},            // 20 40 MHz intolerant
    {S::CapWord, 15, 1, B},            // 21 L-SIG TXOP protection
    {S::Ampdu, 0, 0x03, N},            // 22 maximum A-MPDU length exponent
    {S::Ampdu, 0, 0x0C, N},            // 23 minimum MPDU start spacing, unshifted
    {S::McsByte12, 0, kAll, B},        // 24
    {S::Zero, 0, 0, B},                // 25
    {S::Zero, 0, 0, N},                // 26
    {S::Zero, 0, 0, B},                // 27
    {S::Zero, 0, 0, B},                // 28
    {S::Zero, 0, 0, B},                // 29
    {S::Zero, 0, 0, N},                // 30
    {S::Zero, 0, 0, N},                // 31
    {S::Zero, 0, 0, B},                // 32
    {S::Zero, 0, 0, B},                // 33
    {S::Primary, 0, kAll, N},          // 34 primary channel
    {S::InfoByte1, 0, 3, N},           // 35 secondary channel offset
    {S::InfoByte1, 2, 1, N},           // 36 STA channel width
    {S::InfoByte1, 3, 1, B},           // 37 RIFS mode
    {S::InfoByte1, 4, 1, B},           // 38 controlled access only
    {S::InfoByte1, 5, 7, N},           // 39 service interval granularity
    {S::OpWord2, 0, 3, N},             // 40 operating mode
    {S::OpWord2, 2, 1, B},             // 41 non-greenfield stations present
    {S::OpWord2, 3, 1, B},             // 42 transmit burst limit
    {S::OpWord2, 4, 1, B},             // 43 OBSS non-HT stations present
    {S::OpWord4, 5, 1, B},             // 44
    {S::OpWord4, 6, 1, B},             // 45 dual beacon
    {S::OpWord4, 7, 1, B},             // 46 dual CTS protection
    {S::OpWord4, 8, 1, B},             // 47 STBC beacon
    {S::OpWord4, 9, 1, B},             // 48 L-SIG TXOP protection full support
    {S::OpWord4, 10, 1, B},            // 49 PCO active
    {S::OpWord4, 11, 1, B},            // 50 PCO phase
    {S::Mcs0, 0, kAll, N},             // 51 basic MCS set, signed
    {S::Mcs1, 0, kAll, N},             // 52
    {S::Mcs2, 0, kAll, N},             // 53
    {S::Mcs3, 0, kAll, N},             // 54
    {S::InfoPresent, 0, kAll, B},      // 55
};
static_assert(std::size(kHtFields) == 55);

std::string HtText(const BssFacts& f) {
  std::string text;
  for (const HtField& field : kHtFields) {
    const DWORD v = (SourceValue(f, field.source) >> field.shift) & field.mask;
    if (!text.empty()) text += ';';
    if (field.format == B) {
      text += BoolOf(v);
    } else {
      text += std::to_string(static_cast<LONG>(v));
    }
  }
  return text;
}

}  // namespace

std::string DescribeBssText(std::span<const BYTE> entry, int kind) {
  const BssFacts f = WalkBssElements(entry);
  switch (kind) {
    case kBssTextSecurity: return SecurityText(f);
    case kBssTextCcx: return CcxText(f);
    case kBssTextWps: return WpsText(f);
    case kBssTextHt: return HtText(f);
    // Our records carry no fixed beacon fields before the elements, so the interval is the
    // record's own beacon period.
    case kBssTextBeacon: return std::to_string(static_cast<LONG>(f.beaconPeriod));
    default: return std::string();
  }
}
