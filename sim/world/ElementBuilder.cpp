/*
 * Turns an AccessPoint description into the byte string of information elements its beacons carry.
 * The public functions each produce one kind of element, or nothing when the access point lacks
 * that feature, and build() joins their results in a fixed order. Bodies are assembled from small
 * byte-order helpers and then passed to append(), which adds the id and length header. The WPA,
 * RSN and CCX elements draw on the same cipher and key-management choices, so they agree with each
 * other. No state is kept between calls; everything comes from the access point passed in.
 */
#include "sim/world/ElementBuilder.h"

#include <algorithm>

namespace sim {

namespace {

constexpr std::uint8_t kIdSsid = 0;
constexpr std::uint8_t kIdRates = 1;
constexpr std::uint8_t kIdDs = 3;
constexpr std::uint8_t kIdIbss = 6;
constexpr std::uint8_t kIdErp = 42;
constexpr std::uint8_t kIdHtCapabilities = 45;
constexpr std::uint8_t kIdRsn = 48;
constexpr std::uint8_t kIdExtendedRates = 50;
constexpr std::uint8_t kIdHtOperation = 61;
constexpr std::uint8_t kIdExtendedCapabilities = 127;
constexpr std::uint8_t kIdVendor = 221;

constexpr std::uint8_t kOuiWfa[3] = {0x00, 0x50, 0xF2};    // WPA, WPS
constexpr std::uint8_t kOuiIeee[3] = {0x00, 0x0F, 0xAC};   // RSN suites
constexpr std::uint8_t kOuiHtDraft[3] = {0x00, 0x90, 0x4C};
constexpr std::uint8_t kOuiCcx[3] = {0x00, 0x40, 0x96};

// Suite types shared by WPA and RSN.
constexpr std::uint8_t kCipherTkip = 2;
constexpr std::uint8_t kCipherCcmp = 4;
constexpr std::uint8_t kAkm8021X = 1;
constexpr std::uint8_t kAkmPsk = 2;
// CCX group cipher types and key management.
constexpr std::uint8_t kCcxCkip = 0;
constexpr std::uint8_t kCcxCkipCmic = 1;
constexpr std::uint8_t kCcxCmic = 2;
constexpr std::uint8_t kCcxCckm = 0;

// WPS attribute types.
constexpr std::uint16_t kWpsVersion = 0x104A;
constexpr std::uint16_t kWpsState = 0x1044;
constexpr std::uint16_t kWpsApSetupLocked = 0x1057;
constexpr std::uint16_t kWpsSelectedRegistrar = 0x1041;
constexpr std::uint16_t kWpsDevicePasswordId = 0x1012;
constexpr std::uint16_t kWpsSelectedRegistrarConfigMethods = 0x1053;
constexpr std::uint16_t kWpsResponseType = 0x103B;
constexpr std::uint16_t kWpsUuidE = 0x1047;
constexpr std::uint16_t kWpsManufacturer = 0x1021;
constexpr std::uint16_t kWpsModelName = 0x1023;
constexpr std::uint16_t kWpsModelNumber = 0x1024;
constexpr std::uint16_t kWpsSerialNumber = 0x1042;
constexpr std::uint16_t kWpsPrimaryDeviceType = 0x1054;
constexpr std::uint16_t kWpsDeviceName = 0x1011;
constexpr std::uint16_t kWpsConfigMethods = 0x1008;
constexpr std::uint16_t kWpsRfBands = 0x103C;
constexpr std::size_t kWpsTextMax = 32;  // the attributes' published maximum lengths

// Writes a four-byte selector, OUI then type. Cipher and key-management suites use this form, and
// so does the start of each vendor element body.
void put(Bytes& b, const std::uint8_t (&oui)[3], std::uint8_t type) {
  b.insert(b.end(), oui, oui + 3);
  b.push_back(type);
}
// 802.11 element fields are little-endian, so 0x0102 goes out as 02 01. WPS attributes use be16
// instead; mixing the two up would garble the lengths.
void le16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void le32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void be16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// An attribute is a big-endian type, a big-endian length and the value: version 0x10 becomes 10 4A
// 00 01 10. The 16-bit length is ample here, since the values passed in are at most 32 bytes.
void wpsAttribute(Bytes& b, std::uint16_t type, const Bytes& value) {
  be16(b, type);
  be16(b, static_cast<std::uint16_t>(value.size()));
  b.insert(b.end(), value.begin(), value.end());
}
void wpsByte(Bytes& b, std::uint16_t type, std::uint8_t v) { wpsAttribute(b, type, Bytes{v}); }
void wpsWord(Bytes& b, std::uint16_t type, std::uint16_t v) {
  wpsAttribute(b, type, Bytes{static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v & 0xFF)});
}
// An empty text leaves the attribute out altogether rather than sending one of length zero; a
// longer text is cut to its first 32 bytes.
void wpsText(Bytes& b, std::uint16_t type, const std::string& text) {
  if (text.empty()) return;
  std::size_t n = std::min(text.size(), kWpsTextMax);
  wpsAttribute(b, type, Bytes(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n)));
}

// The pairwise suites in the order the AP prefers them (TKIP first in a mixed cell, as most
// mixed-mode access points advertise).
std::vector<std::uint8_t> pairwise(const ApSecurity& s) {
  std::vector<std::uint8_t> out;
  if (s.tkip) out.push_back(kCipherTkip);
  if (s.ccmp) out.push_back(kCipherCcmp);
  // With neither cipher set the list falls back to CCMP, matching group(). The list is therefore
  // never empty, which ccx() relies on when it takes front().
  if (out.empty()) out.push_back(kCipherCcmp);
  return out;
}
// The group cipher is the weakest pairwise cipher, so every station can receive broadcasts.
std::uint8_t group(const ApSecurity& s) { return s.tkip ? kCipherTkip : kCipherCcmp; }
// Any auth other than Enterprise yields PSK, so the result means something only for an access
// point that has WPA or WPA2.
std::uint8_t akm(const ApSecurity& s) { return s.auth == ApAuth::Enterprise ? kAkm8021X : kAkmPsk; }

// The suites of a WPA or RSN element: version, group, pairwise list, AKM list.
void suites(Bytes& b, const ApSecurity& s, const std::uint8_t (&oui)[3]) {
  // The leading 1 is the version; the later 1 is the count of key-management suites, as exactly
  // one is advertised. One pairwise cipher gives 18 bytes in all, two give 22.
  le16(b, 1);
  put(b, oui, group(s));
  auto pw = pairwise(s);
  le16(b, static_cast<std::uint16_t>(pw.size()));
  for (std::uint8_t c : pw) put(b, oui, c);
  le16(b, 1);
  put(b, oui, akm(s));
}

// Bit 7 only marks a basic rate, so it is masked off before comparing. The values 2, 4, 11 and 22
// are the 802.11b rates 1, 2, 5.5 and 11 Mb/s; anything else counts as OFDM. For example 0x8C
// masks to 12, which is 6 Mb/s. An empty rate list gives false.
bool hasOfdmRates(const AccessPoint& ap) {
  for (std::uint8_t r : ap.rates) {
    std::uint8_t v = r & 0x7F;
    if (v != 2 && v != 4 && v != 11 && v != 22) return true;
  }
  return false;
}

// Shared by the standard element and the vendor one in vendorHt(), so a change of field order or
// size here alters both.
Bytes htCapabilityBody(const ApHt& ht) {
  Bytes b;
  le16(b, ht.capabilities);
  b.push_back(ht.ampduParams);
  b.insert(b.end(), ht.mcs.begin(), ht.mcs.end());
  le16(b, ht.extendedCapabilities);
  le32(b, ht.txBeamforming);
  b.push_back(ht.asel);
  return b;  // 26 bytes
}

Bytes htOperationBody(const AccessPoint& ap, const ApHt& ht) {
  Bytes b;
  // The cast keeps the low byte of the channel, which is enough for channel numbers up to 165.
  b.push_back(ht.primaryChannel ? ht.primaryChannel : static_cast<std::uint8_t>(ap.channel));
  b.push_back(ht.operationInfo1);
  le16(b, ht.operationInfo2);
  le16(b, ht.operationInfo3);
  b.insert(b.end(), ht.basicMcs.begin(), ht.basicMcs.end());
  return b;  // 22 bytes
}

}  // namespace

// The length field is a single byte, so a body over 255 bytes is cut to match it; otherwise a
// reader would lose its place in all the elements that follow. Callers with more data must split
// it first, as wps() does. Bytes already in out are kept.
void ElementBuilder::append(Bytes& out, std::uint8_t id, const Bytes& body) {
  std::size_t n = std::min<std::size_t>(body.size(), 255);
  out.push_back(id);
  out.push_back(static_cast<std::uint8_t>(n));
  out.insert(out.end(), body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
}

// A hidden network still sends the element, with length zero (00 00), instead of dropping it.
Bytes ElementBuilder::ssid(const AccessPoint& ap) {
  Bytes out;
  append(out, kIdSsid, ap.hidden ? Bytes{} : ap.ssid);
  return out;
}

Bytes ElementBuilder::supportedRates(const AccessPoint& ap) {
  Bytes out;
  if (ap.rates.empty()) return out;
  // This element carries at most eight rates; extendedRates() takes up from index 8. With twelve
  // rates, eight go here and four there, so the two limits must change together.
  std::size_t n = std::min<std::size_t>(ap.rates.size(), 8);
  append(out, kIdRates, Bytes(ap.rates.begin(), ap.rates.begin() + static_cast<std::ptrdiff_t>(n)));
  return out;
}

Bytes ElementBuilder::extendedRates(const AccessPoint& ap) {
  Bytes out;
  if (ap.rates.size() <= 8) return out;
  append(out, kIdExtendedRates, Bytes(ap.rates.begin() + 8, ap.rates.end()));
  return out;
}

Bytes ElementBuilder::dsParameterSet(const AccessPoint& ap) {
  Bytes out;
  // Written for 5 GHz channels as well, since there is no band check here.
  append(out, kIdDs, Bytes{static_cast<std::uint8_t>(ap.channel)});
  return out;
}

Bytes ElementBuilder::ibssParameterSet(const AccessPoint& ap) {
  Bytes out;
  if (ap.adhoc) append(out, kIdIbss, Bytes{0x00, 0x00});  // ATIM window 0
  return out;
}

Bytes ElementBuilder::erpInformation(const AccessPoint& ap) {
  Bytes out;
  // ERP belongs to 802.11g, so a 5 GHz cell or one with only the four 802.11b rates gets none. The
  // zero byte means no non-ERP stations are present and no protection is asked for.
  if (!ap.is5GHz() && hasOfdmRates(ap)) append(out, kIdErp, Bytes{0x00});
  return out;
}

Bytes ElementBuilder::rsn(const AccessPoint& ap) {
  Bytes out;
  if (!ap.security.wpa2) return out;
  Bytes b;
  suites(b, ap.security, kOuiIeee);
  le16(b, 0);  // RSN capabilities
  // With one pairwise cipher the body is 18 bytes of suites plus 2 of capabilities, 20 in all; a
  // mixed TKIP and CCMP cell has 24.
  append(out, kIdRsn, b);
  return out;
}

Bytes ElementBuilder::wpa(const AccessPoint& ap) {
  Bytes out;
  if (!ap.security.wpa) return out;
  Bytes b;
  // WPA has no element id of its own: it is a vendor element told apart by this OUI and type 1.
  // WPS uses the same OUI with type 4.
  put(b, kOuiWfa, 0x01);
  suites(b, ap.security, kOuiWfa);
  append(out, kIdVendor, b);
  return out;
}

Bytes ElementBuilder::htCapabilities(const AccessPoint& ap) {
  Bytes out;
  if (ap.ht) append(out, kIdHtCapabilities, htCapabilityBody(*ap.ht));
  return out;
}

Bytes ElementBuilder::htOperation(const AccessPoint& ap) {
  Bytes out;
  if (ap.ht) append(out, kIdHtOperation, htOperationBody(ap, *ap.ht));
  return out;
}

Bytes ElementBuilder::extendedCapabilities(const AccessPoint& ap) {
  Bytes out;
  // Bit 0 of the first byte is the 20/40 coexistence flag; without it the element is omitted, not
  // sent as zero.
  if (ap.ht && ap.ht->coexistence) append(out, kIdExtendedCapabilities, Bytes{0x01});
  return out;
}

Bytes ElementBuilder::vendorHt(const AccessPoint& ap) {
  Bytes out;
  if (!ap.ht || !ap.ht->vendorElements) return out;
  Bytes cap;
  // The draft elements wrap the same bodies as the standard ones behind a four-byte selector,
  // giving 4 + 26 and 4 + 22 bytes.
  put(cap, kOuiHtDraft, 0x33);
  Bytes capBody = htCapabilityBody(*ap.ht);
  cap.insert(cap.end(), capBody.begin(), capBody.end());
  append(out, kIdVendor, cap);  // 30 bytes
  Bytes info;
  put(info, kOuiHtDraft, 0x34);
  Bytes infoBody = htOperationBody(ap, *ap.ht);
  info.insert(info.end(), infoBody.begin(), infoBody.end());
  append(out, kIdVendor, info);  // 26 bytes
  return out;
}

Bytes ElementBuilder::wps(const AccessPoint& ap) {
  Bytes out;
  if (!ap.wps) return out;
  const ApWps& w = *ap.wps;
  // All attributes are gathered into one buffer first, because their total length decides how many
  // elements are needed.
  Bytes a;
  wpsByte(a, kWpsVersion, w.version);
  wpsByte(a, kWpsState, w.state);
  // The lock flag is sent only when hasSetupLocked is set, so apSetupLocked alone has no effect on
  // the beacon.
  if (w.hasSetupLocked) wpsByte(a, kWpsApSetupLocked, w.apSetupLocked ? 1 : 0);
  // These three attributes appear together and only while a registrar is selected; otherwise the
  // password id and its methods are not advertised.
  if (w.selectedRegistrar) {
    wpsByte(a, kWpsSelectedRegistrar, 1);
    wpsWord(a, kWpsDevicePasswordId, w.devicePasswordId);
    wpsWord(a, kWpsSelectedRegistrarConfigMethods, w.selectedRegistrarConfigMethods);
  }
  wpsByte(a, kWpsResponseType, 3);  // an access point
  wpsAttribute(a, kWpsUuidE, Bytes(w.uuid.begin(), w.uuid.end()));
  wpsText(a, kWpsManufacturer, w.manufacturer);
  wpsText(a, kWpsModelName, w.modelName);
  wpsText(a, kWpsModelNumber, w.modelNumber);
  wpsText(a, kWpsSerialNumber, w.serialNumber);
  // Network infrastructure / access point (category 6, WFA OUI, subcategory 1).
  wpsAttribute(a, kWpsPrimaryDeviceType, Bytes{0x00, 0x06, 0x00, 0x50, 0xF2, 0x04, 0x00, 0x01});
  wpsText(a, kWpsDeviceName, w.deviceName);
  wpsWord(a, kWpsConfigMethods, w.configMethods);
  wpsByte(a, kWpsRfBands, w.rfBands);
  // An element holds 255 bytes; longer attribute data continues in further WPS elements, as
  // the WPS specification allows.
  constexpr std::size_t kChunk = 255 - 4;
  // Each element gives 4 of its 255 bytes to the selector, leaving 251. With 300 bytes of
  // attributes the first element takes 251 and the second 49. The cut may fall inside an
  // attribute, so a reader has to join the pieces before parsing. The version is always written,
  // so at least one element results.
  for (std::size_t at = 0; at < a.size(); at += kChunk) {
    Bytes body;
    put(body, kOuiWfa, 0x04);
    std::size_t n = std::min(kChunk, a.size() - at);
    body.insert(body.end(), a.begin() + static_cast<std::ptrdiff_t>(at),
                a.begin() + static_cast<std::ptrdiff_t>(at + n));
    append(out, kIdVendor, body);
  }
  return out;
}

Bytes ElementBuilder::ccx(const AccessPoint& ap) {
  Bytes out;
  if (!ap.ccx) return out;
  const ApCcx& c = *ap.ccx;
  Bytes version;
  put(version, kOuiCcx, 0x03);
  version.push_back(c.version);
  append(out, kIdVendor, version);
  if (c.ckip || c.cmic || c.cckm) {
    // The CCX key-management element has the WPA element's shape under the CCX OUI: the
    // group cipher says CKIP and/or CMIC, the AKM says CCKM.
    std::uint8_t cipher = c.ckip && c.cmic ? kCcxCkipCmic : (c.ckip ? kCcxCkip : kCcxCmic);
    Bytes b;
    put(b, kOuiCcx, 0x00);
    le16(b, 1);
    // With CCKM alone there is no CCX cipher to name, so the ordinary group cipher is given under
    // the WPA OUI and the value in cipher goes unused.
    if (c.ckip || c.cmic) {
      put(b, kOuiCcx, cipher);
    } else {
      put(b, kOuiWfa, group(ap.security));
    }
    le16(b, 1);
    // Only the first pairwise suite is listed, so a mixed cell shows TKIP here.
    put(b, kOuiWfa, pairwise(ap.security).front());
    le16(b, 1);
    if (c.cckm) {
      put(b, kOuiCcx, kCcxCckm);
    } else {
      put(b, kOuiWfa, akm(ap.security));
    }
    append(out, kIdVendor, b);
  }
  return out;
}

// Builders return empty bytes for features that are absent, so no checks are needed here. The
// order is not numeric by id: extended rates (50) come before RSN (48) and HT capabilities (45).
Bytes ElementBuilder::build(const AccessPoint& ap) {
  Bytes out;
  auto add = [&out](const Bytes& e) { out.insert(out.end(), e.begin(), e.end()); };
  add(ssid(ap));
  add(supportedRates(ap));
  add(dsParameterSet(ap));
  add(ibssParameterSet(ap));
  add(erpInformation(ap));
  add(extendedRates(ap));
  add(rsn(ap));
  add(htCapabilities(ap));
  add(htOperation(ap));
  add(extendedCapabilities(ap));
  add(wpa(ap));
  add(wps(ap));
  add(vendorHt(ap));
  add(ccx(ap));
  // These bypass append(), so their id and length bytes go out exactly as the scenario gave them,
  // even when they do not match the body.
  for (const Bytes& e : ap.extraElements) add(e);
  return out;
}

}  // namespace sim
