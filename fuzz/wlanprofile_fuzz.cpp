// A WLAN profile or EAP user-credentials document as the Native Wifi service receives it: any
// bytes, read by the same parsers the profile store uses. Besides memory faults, an accepted
// profile that breaks the rules the store promises (SSID length, a name, the key shapes) is a
// finding.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/wlanprofiles/EapUserDataParser.h"
#include "sim/wlanprofiles/ProfileParser.h"

namespace {

void checkAccepted(const sim::ParsedProfile& p) {
  if (p.ssid.empty() || p.ssid.size() > 32 || p.name.empty()) __builtin_trap();
  if (p.connectionType != "ESS" && p.connectionType != "IBSS") __builtin_trap();
  if (p.useOneX != p.oneX.has_value()) __builtin_trap();
  if (p.keyIndex && (*p.keyIndex < 0 || *p.keyIndex > 3 || p.encryption != "WEP")) __builtin_trap();
  if (p.sharedKey && p.sharedKey->keyType == "passPhrase") {
    const std::size_t n = p.sharedKey->keyMaterial.size();  // printable ASCII: bytes are characters
    if (n < 8 || n > 63) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sim::ProfileParse profile = sim::ProfileParser::parse(text);
  if (profile.profile) checkAccepted(*profile.profile);
  if (profile.profile.has_value() != (profile.error == 0)) __builtin_trap();
  const sim::EapUserDataParse credentials = sim::EapUserDataParser::parse(text);
  if (credentials.credentials.has_value() != (credentials.error == 0)) __builtin_trap();
  return 0;
}
