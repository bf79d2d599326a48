/*
 * Derives security, HT and WPS flags from the information elements of one scan record. The span
 * version reads the fixed fields, bounds the element area and walks it, handing WPA and RSN bodies
 * to the suite reader and WPS bodies to the attribute reader; the pointer version wraps it for
 * callers with separate out-values. Flags accumulate over the walk, and when it stops early those
 * already set remain. WPS results passed in survive the initial reset, so a caller must initialise
 * them.
 */
#include "nativewifi/ies/BssSecurityIEs.h"

#include <cstdio>
#include <cstring>

#include "platform/ndis/ByteReader.h"

namespace {

constexpr BYTE kMsOui[3] = {0x00, 0x50, 0xF2};
constexpr BYTE kRsnOui[3] = {0x00, 0x0F, 0xAC};
constexpr BYTE kWpsHeader[4] = {0x00, 0x50, 0xF2, 0x04};
constexpr BYTE kWpaHeader[4] = {0x00, 0x50, 0xF2, 0x01};
constexpr BYTE kVendorHtHeader[4] = {0x00, 0x90, 0x4C, 0x33};

constexpr BYTE kIdRsn = 48;
constexpr BYTE kIdHtOperation = 61;
constexpr BYTE kIdVendor = 221;
constexpr WORD kWpsDevicePasswordId = 0x1012;

// Byte offsets in NDIS_WLAN_BSSID_EX. Privacy, for instance, follows the length (4), the address
// with its padding (8) and the SSID structure (36), which makes 48.
constexpr std::size_t kOffPrivacy = 48;
constexpr std::size_t kOffInfrastructure = 92;
constexpr std::size_t kOffIeLength = 112;

// Group and pairwise ciphers share these flags, as do WPA and RSN, so they tell what the network
// offers somewhere, not where. Other types set nothing.
void SetCipher(BYTE type, BssSecurityFlags& f) {
  if (type == 2) f.tkip = TRUE;
  if (type == 3) f.wrap = TRUE;
  if (type == 4) f.ccmp = TRUE;
}

// The suites of a WPA or RSN element from the group cipher on (body offset `at`). FALSE when
// the group cipher is not of the element's own OUI: the parse then ends altogether.
bool ReadSuites(const ByteReader& body, std::size_t at, std::span<const BYTE, 3> oui, bool infrastructure,
                bool rsn, BssSecurityFlags& f) {
  if (!body.matches(at, oui)) return false;
  BYTE type = 0;
  body.u8(at + 3, type);
  SetCipher(type, f);
  WORD pairwise = 0;
  // An element may end after the group cipher; what was read counts and the walk goes on.
  if (!body.le16(at + 4, pairwise)) return true;
  std::size_t suite = at + 6;
  for (WORD i = 0; i < pairwise; ++i) {
    if (!body.matches(suite + 4 * i, oui)) break;
    BYTE t = 0;
    body.u8(suite + 4 * i + 3, t);
    SetCipher(t, f);
  }
  // Computed from the claimed count, not from where the loop stopped, so a foreign suite does not
  // hide the key management list. With at = 2 and one pairwise suite, the suite is at 8, the count
  // at 12 and the first key management type at 17.
  const std::size_t akmAt = suite + 4 * static_cast<std::size_t>(pairwise);
  WORD akmCount = 0;
  if (!body.le16(akmAt, akmCount) || akmCount == 0 || !body.matches(akmAt + 2, oui)) return true;
  BYTE akm = 0;
  if (!body.u8(akmAt + 5, akm)) return true;
  // Only the first key management suite is judged. Type 1 is 802.1X; 0 and 2 count as pre-shared
  // key in infrastructure mode and as the "None" variant in an ad hoc cell.
  if (akm == 1) {
    (rsn ? f.wpa2 : f.wpa) = TRUE;
  } else if (akm == 0 || akm == 2) {
    if (infrastructure) {
      (rsn ? f.wpa2Psk : f.wpaPsk) = TRUE;
    } else {
      (rsn ? f.wpa2None : f.wpaNone) = TRUE;
    }
  }
  return true;
}

void ReadWps(const ByteReader& body, BssSecurityFlags& f) {
  f.wpsPresent = TRUE;
  std::size_t at = 4;
  // Attributes are a big-endian type and length followed by data, starting after the four header
  // bytes. Each round advances by at least 4, so a zero length cannot stall the loop.
  while (body.size() > at + 4) {
    WORD type = 0, length = 0;
    body.be16(at, type);
    body.be16(at + 2, length);
    if (type == kWpsDevicePasswordId) {
      WORD value = 0;
      if (length >= 2 && body.be16(at + 4, value)) {
        std::snprintf(f.devicePasswordId, sizeof f.devicePasswordId, "0x%04X", value);
      }
      return;
    }
    at += 4 + static_cast<std::size_t>(length);
  }
}

}  // namespace

void ParseSecurityIEs(std::span<const BYTE> bytes, BssSecurityFlags& f) {
  // Saved across the reset below, which clears all the other flags.
  const BOOL wps = f.wpsPresent;
  char dpid[sizeof f.devicePasswordId];
  std::memcpy(dpid, f.devicePasswordId, sizeof dpid);
  f = BssSecurityFlags{};
  f.wpsPresent = wps;
  std::memcpy(f.devicePasswordId, dpid, sizeof dpid);

  ByteReader outer(bytes);
  DWORD length = 0, privacy = 0, infrastructure = 0, ieLength = 0;
  outer.le32(0, length);
  outer.le32(kOffPrivacy, privacy);
  f.privacy = privacy == 1;
  // Records this short keep just the privacy flag.
  if (length <= 104 || !outer.le32(kOffIeLength, ieLength) || ieLength <= 3) return;
  outer.le32(kOffInfrastructure, infrastructure);
  // The element area: what IELength claims, cut to the record and to the bytes we were given.
  std::size_t area = ieLength;
  if (length < kNdisBssidExFixedSize) return;
  area = std::min<std::size_t>(area, length - kNdisBssidExFixedSize);
  if (bytes.size() < kNdisBssidExFixedSize) return;
  // The smallest of three limits wins: with 200 bytes claimed, room for 150 in the record and 180
  // supplied, 150 are walked.
  area = std::min<std::size_t>(area, bytes.size() - kNdisBssidExFixedSize);
  const ByteReader ies(bytes.subspan(kNdisBssidExFixedSize, area));

  std::size_t at = 0;
  bool first = true;
  while (true) {
    BYTE id = 0, elementLength = 0;
    if (!ies.u8(at, id) || !ies.u8(at + 1, elementLength)) return;
    // The first element may be empty, as the SSID of a hidden network is. After it, an empty
    // element or one starting within the last three claimed bytes ends the walk: with ieLength 20,
    // offset 17 stops and 16 goes on.
    if (!first && (elementLength == 0 || ieLength <= at + 3)) return;
    first = false;
    std::span<const BYTE> data;
    if (!ies.sub(at + 2, elementLength, data)) return;  // an element cut short ends the walk
    const ByteReader body(data);
    if (id == kIdVendor && body.matches(0, kWpsHeader)) {
      ReadWps(body, f);
    } else if (id == kIdVendor && elementLength >= 16) {
      if (body.matches(0, kVendorHtHeader) && elementLength == 30) f.ht = TRUE;
      // Suites start at 6 here, after the four header bytes and a two-byte version; an RSN body
      // has only the version, hence 2 below.
      if (body.matches(0, kWpaHeader) &&
          !ReadSuites(body, 6, std::span<const BYTE, 3>(kMsOui), infrastructure != 0, false, f)) {
        return;
      }
    } else if (id == kIdRsn && elementLength >= 12) {
      if (!ReadSuites(body, 2, std::span<const BYTE, 3>(kRsnOui), infrastructure != 0, true, f)) return;
    } else if (id == kIdHtOperation && elementLength >= 22) {
      f.ht = TRUE;
    }
    at += 2 + static_cast<std::size_t>(elementLength);
  }
}

// The record must really have Length readable bytes, since that field sizes the span. A null
// record skips the parse and keeps the incoming WPS flag.
void ParseSecurityIEs(const NDIS_WLAN_BSSID_EX* record, BOOL* privacy, BOOL* tkip, BOOL* wrap, BOOL* ccmp,
                      BOOL* wpa, BOOL* wpaPsk, BOOL* wpaNone, BOOL* wpa2, BOOL* wpa2Psk, BOOL* wpa2None, BOOL* ht,
                      BOOL* wpsPresent, char* devicePasswordId, std::size_t devicePasswordIdSize) {
  BssSecurityFlags f;
  f.wpsPresent = *wpsPresent ? TRUE : FALSE;
  if (record != nullptr) {
    const auto* bytes = reinterpret_cast<const BYTE*>(record);
    ParseSecurityIEs(std::span<const BYTE>(bytes, record->Length), f);
  }
  *privacy = f.privacy;
  *tkip = f.tkip;
  *wrap = f.wrap;
  *ccmp = f.ccmp;
  *wpa = f.wpa;
  *wpaPsk = f.wpaPsk;
  *wpaNone = f.wpaNone;
  *wpa2 = f.wpa2;
  *wpa2Psk = f.wpa2Psk;
  *wpa2None = f.wpa2None;
  *ht = f.ht;
  *wpsPresent = f.wpsPresent;
  // The caller's buffer is left untouched when no password id was found.
  if (f.devicePasswordId[0] != 0 && devicePasswordId != nullptr && devicePasswordIdSize > 0) {
    std::snprintf(devicePasswordId, devicePasswordIdSize, "%s", f.devicePasswordId);
  }
}
