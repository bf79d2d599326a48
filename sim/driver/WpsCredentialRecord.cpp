/*
 * Turns an access point's security settings into WPS credentials and lays credentials out as the
 * driver's fixed table. handedOutBy picks the source, falling back on ownNetwork; write then works
 * from a credential list alone. No state is kept between calls.
 */
#include "sim/driver/WpsCredentialRecord.h"

#include <algorithm>

namespace sim {

namespace {

std::string hexText(const Bytes& bytes, const char* digits) {
  std::string out;
  for (std::uint8_t b : bytes) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// Low byte first, whatever the host's byte order: 996 (0x3E4) is stored as E4 03 00 00.
void putU32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Field offsets inside one slot.
constexpr std::size_t kSsidLength = 0, kSsid = 4, kSsidBytes = 32, kAuth = 36, kEncr = 40, kKeyIndex = 44,
                      kKeyLength = 48, kKey = 52, kKeyBytes = 64, kMac = 116;

}  // namespace

ApWpsCredential WpsCredentialRecord::ownNetwork(const AccessPoint& ap) {
  ApWpsCredential c;
  c.ssid = ap.ssid;
  c.mac = ap.bssid;
  const ApSecurity& s = ap.security;
  switch (s.auth) {
    case ApAuth::Open:
    case ApAuth::SharedKey:
      c.authType = s.auth == ApAuth::SharedKey ? kAuthShared : kAuthOpen;
      if (s.wep) {
        c.encrType = kEncrWep;
        c.keyIndex = static_cast<std::uint32_t>(s.wepKeyIndex);
        // The mask keeps the subscript within 0-3, while keyIndex above goes out as configured.
        c.key = hexText(s.wepKeys[static_cast<std::size_t>(s.wepKeyIndex) & 3], "0123456789ABCDEF");
      } else {
        c.encrType = kEncrNone;
      }
      break;
    case ApAuth::Personal:
    case ApAuth::Enterprise: {
      const bool personal = s.auth == ApAuth::Personal;
      std::uint32_t auth = 0;
      if (s.wpa) auth |= personal ? kAuthWpaPsk : kAuthWpa;
      if (s.wpa2) auth |= personal ? kAuthWpa2Psk : kAuthWpa2;
      // An enterprise network has one type: WPA2 when it offers it.
      if (!personal && s.wpa2) auth = kAuthWpa2;
      // With neither WPA version flagged, the network is described as WPA2, and below, with no
      // cipher flagged, as AES.
      c.authType = auth != 0 ? auth : (personal ? kAuthWpa2Psk : kAuthWpa2);
      std::uint32_t encr = (s.tkip ? kEncrTkip : 0) | (s.ccmp ? kEncrAes : 0);
      c.encrType = encr != 0 ? encr : kEncrAes;
      // Without a passphrase the PSK goes out as hex text, two digits a byte, so a 32-byte PSK
      // fills the 64-byte key field exactly. An enterprise network leaves the key empty.
      if (personal) c.key = !s.passphrase.empty() ? s.passphrase : hexText(s.psk, "0123456789abcdef");
      break;
    }
  }
  return c;
}

std::vector<ApWpsCredential> WpsCredentialRecord::handedOutBy(const AccessPoint& ap) {
  std::vector<ApWpsCredential> out;
  if (ap.wps && !ap.wps->credentials.empty()) {
    out = ap.wps->credentials;
  } else {
    out.push_back(ownNetwork(ap));
  }
  for (ApWpsCredential& c : out) {
    if (!c.mac) c.mac = ap.bssid;
  }
  return out;
}

void WpsCredentialRecord::write(const std::vector<ApWpsCredential>& credentials, std::span<std::uint8_t> record) {
  if (record.size() < kTableBytes) return;
  // Clearing first makes unused slots, the tails of short fields and a missing MAC read as zeros,
  // not as what the buffer held before.
  std::fill(record.begin(), record.begin() + kTableBytes, std::uint8_t{0});
  putU32(record, 0, static_cast<std::uint32_t>(credentials.size()));
  for (std::size_t i = 0; i < credentials.size() && i < kSlots; ++i) {
    const ApWpsCredential& c = credentials[i];
    std::span<std::uint8_t> slot = record.subspan(4 + i * kSlotBytes, kSlotBytes);
    putU32(slot, kSsidLength, c.ssidLength.value_or(static_cast<std::uint32_t>(c.ssid.size())));
    std::copy_n(c.ssid.begin(), std::min(c.ssid.size(), kSsidBytes), slot.begin() + kSsid);
    putU32(slot, kAuth, c.authType);
    putU32(slot, kEncr, c.encrType);
    putU32(slot, kKeyIndex, c.keyIndex);
    putU32(slot, kKeyLength, c.keyLength.value_or(static_cast<std::uint32_t>(c.key.size())));
    std::copy_n(c.key.begin(), std::min(c.key.size(), kKeyBytes), slot.begin() + kKey);
    if (c.mac) std::copy(c.mac->begin(), c.mac->end(), slot.begin() + kMac);
  }
}

}  // namespace sim
