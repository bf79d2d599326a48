/*
 * Turns the scenario's "world" JSON into AccessPoint records. read() walks the networks array and
 * hands each object to readOne(), which fills the plain members and then calls a reader for each
 * nested part. The first failed check ends that network with an error text; read() records it with
 * the entry's index, drops the network and goes on with the next. Order matters in readOne(): the
 * channel is checked before the readers that ask is5GHz() for their defaults, and security is read
 * before the default capability is worked out.
 */
#include "sim/world/WorldReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "sim/core/ScenarioSchema.h"
#include "sim/world/ChannelTable.h"

namespace sim {

namespace {

using nlohmann::json;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An integer member given as a number or as "0x..." / decimal text. Anything else (a
// fraction, a number beyond 64 bits, other text) keeps the fallback: converting it would make
// up a value the scenario never gave.
long long number(const json& j, const char* key, long long fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
  return ScenarioSchema::integer(*it, true).value_or(fallback);
}
// Only a JSON boolean counts: 1 or "true" keeps the fallback.
bool flag(const json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}
std::string text(const json& j, const char* key, const std::string& fallback = {}) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

// Mb/s as the scenario writes them (5.5 allowed) into 500 kb/s units; 0 for what is no rate
// (beyond the seven bits of a rate, not a number).
std::uint8_t rateUnits(double mbps) {
  // The negated test also turns away NaN, for which both comparisons are false. 63.5 gives 127,
  // the largest value that leaves the top bit free for the basic-rate mark.
  if (!(mbps > 0 && mbps <= 63.5)) return 0;
  return static_cast<std::uint8_t>(std::lround(mbps * 2.0));
}

Bytes defaultRates(bool band5) {
  // 2.4 GHz: a b/g cell with the DSSS rates basic; 5 GHz: the mandatory OFDM rates basic.
  if (band5) return {0x8C, 0x12, 0x98, 0x24, 0xB0, 0x48, 0x60, 0x6C};
  return {0x82, 0x84, 0x8B, 0x96, 0x0C, 0x12, 0x18, 0x24, 0x30, 0x48, 0x60, 0x6C};
}

bool readRates(const json& e, AccessPoint& ap, std::string* error) {
  auto it = e.find("rates");
  if (it == e.end() || !it->is_array()) {
    ap.rates = defaultRates(ap.is5GHz());
    return true;
  }
  // Compared in 500 kb/s units. A basic rate that is out of range becomes 0 and matches nothing,
  // since a 0 among the rates is refused below; one that is not in "rates" has no effect.
  std::vector<std::uint8_t> basic;
  if (auto b = e.find("basicRates"); b != e.end() && b->is_array()) {
    for (const json& r : *b) {
      if (r.is_number()) basic.push_back(rateUnits(r.get<double>()));
    }
  }
  for (const json& r : *it) {
    if (!r.is_number() || rateUnits(r.get<double>()) == 0) {
      if (error) *error = "rates must be numbers of Mb/s from 0.5 to 63.5";
      return false;
    }
    std::uint8_t u = rateUnits(r.get<double>());
    bool isBasic = std::find(basic.begin(), basic.end(), u) != basic.end();
    // The top bit marks a basic rate: 11 Mb/s is 22 (0x16), stored as 0x96 when basic.
    ap.rates.push_back(static_cast<std::uint8_t>(u | (isBasic ? 0x80 : 0)));
  }
  return true;
}

// A WEP key as hex (10 or 26 digits) or ASCII (5 or 13 characters).
bool wepKey(const std::string& s, Bytes& out) {
  // The four lengths do not overlap, so the length alone tells hex from characters; ten characters
  // that are not hex are refused.
  if ((s.size() == 10 || s.size() == 26) && WorldReader::parseHex(s, out)) return true;
  if (s.size() == 5 || s.size() == 13) {
    out.assign(s.begin(), s.end());
    return true;
  }
  return false;
}

// A failure can leave ap.security half filled; the error text is what makes read() drop that
// network.
bool readSecurity(const json& e, AccessPoint& ap, std::string* error) {
  auto it = e.find("security");
  if (it == e.end() || !it->is_object()) return true;  // open
  const json& s = *it;
  ApSecurity& sec = ap.security;
  std::string type = text(s, "type", "open");
  if (type == "open") return true;
  if (type == "wep") {
    sec.wep = true;
    sec.auth = text(s, "auth", "open") == "shared" ? ApAuth::SharedKey : ApAuth::Open;
    sec.wepKeyIndex = static_cast<int>(number(s, "keyIndex", 0));
    if (sec.wepKeyIndex < 0 || sec.wepKeyIndex > 3) {
      if (error) *error = "WEP keyIndex must be 0 to 3";
      return false;
    }
    if (auto k = s.find("keys"); k != s.end() && k->is_array()) {
      // A key's place in the array is its index, so an empty or non-text entry skips a slot: ["",
      // "abcde"] fills slot 1 only. Entries past the fourth are ignored.
      for (std::size_t i = 0; i < k->size() && i < 4; ++i) {
        if (!(*k)[i].is_string()) continue;
        const std::string& key = (*k)[i].get_ref<const std::string&>();
        if (key.empty()) continue;
        if (!wepKey(key, sec.wepKeys[i])) {
          if (error) *error = "a WEP key must be 10/26 hex digits or 5/13 characters";
          return false;
        }
      }
    }
    if (sec.wepKeys[static_cast<std::size_t>(sec.wepKeyIndex)].empty()) {
      if (error) *error = "the WEP transmit key is not set";
      return false;
    }
    return true;
  }
  struct Kind {
    const char* name;
    ApAuth auth;
    bool wpa;
    bool wpa2;
  };
  static constexpr Kind kKinds[] = {
      {"wpa-psk", ApAuth::Personal, true, false},   {"wpa2-psk", ApAuth::Personal, false, true},
      {"wpa-wpa2-psk", ApAuth::Personal, true, true}, {"wpa", ApAuth::Enterprise, true, false},
      {"wpa2", ApAuth::Enterprise, false, true},    {"wpa-wpa2", ApAuth::Enterprise, true, true},
  };
  const Kind* kind = nullptr;
  // Names must match exactly, case included, so "WPA2-PSK" is an unknown type.
  for (const Kind& k : kKinds) {
    if (type == k.name) kind = &k;
  }
  if (!kind) {
    if (error) *error = "unknown security type " + type;
    return false;
  }
  sec.auth = kind->auth;
  sec.wpa = kind->wpa;
  sec.wpa2 = kind->wpa2;
  if (auto c = s.find("ciphers"); c != s.end() && c->is_array()) {
    for (const json& name : *c) {
      if (name == "tkip") sec.tkip = true;
      if (name == "aes" || name == "ccmp") sec.ccmp = true;
    }
  }
  if (!sec.tkip && !sec.ccmp) {
    // WPA alone defaults to TKIP, anything with WPA2 to AES.
    (sec.wpa2 ? sec.ccmp : sec.tkip) = true;
  }
  if (sec.auth == ApAuth::Personal) {
    sec.passphrase = text(s, "passphrase");
    std::string psk = text(s, "psk");
    // An empty psk is no error: it leaves sec.psk empty, and the passphrase check below then
    // decides. With a psk given, the passphrase may have any length or be missing.
    if (!psk.empty() && (psk.size() != 64 || !WorldReader::parseHex(psk, sec.psk))) {
      if (error) *error = "psk must be 64 hex digits";
      return false;
    }
    if (sec.psk.empty() && (sec.passphrase.size() < 8 || sec.passphrase.size() > 63)) {
      if (error) *error = "a passphrase has 8 to 63 characters";
      return false;
    }
  } else {
    sec.identity = text(s, "identity");
    sec.password = text(s, "password");
    sec.certHash = text(s, "certHash");
    // Lower case gives the hex digits one spelling; separators stay. The inner cast is needed
    // because std::tolower is undefined for negative char values.
    for (char& ch : sec.certHash) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    sec.serverName = text(s, "serverName");
    sec.serverIssuedByMachineRoot = text(s, "serverCa") != "unknown";
  }
  return true;
}

void readHt(const json& e, AccessPoint& ap) {
  auto it = e.find("ht");
  if (it == e.end() || !it->is_object()) return;
  const json& h = *it;
  ApHt ht;
  ht.width40 = flag(h, "width40", false);
  int streams = static_cast<int>(number(h, "streams", 2));
  // One byte covers the eight MCS of one stream, so 2 streams give MCS 0 to 15. Counts above 4 are
  // cut to 4, and zero or less sets none.
  for (int i = 0; i < streams && i < 4; ++i) ht.mcs[static_cast<std::size_t>(i)] = 0xFF;
  if (ht.width40) ht.mcs[4] = 0x01;  // MCS 32
  ht.mcs[12] = 0x01;                 // Tx MCS set defined, equal to the Rx set
  // SM power save disabled, short GI for 20 MHz, one Rx STBC stream, 3839-byte A-MSDUs; for a
  // 40 MHz cell also the channel width, short GI for 40 MHz and DSSS/CCK in 40 MHz.
  std::uint16_t cap = 0x000C | 0x0020 | 0x0100;
  // The default is 0x012C at 20 MHz, and for 40 MHz 0x016E at 5 GHz or 0x116E at 2.4 GHz. An
  // explicit "capabilities" replaces the whole value, but mcs[4] and the width bit in
  // operationInfo1 still follow width40.
  if (ht.width40) cap |= 0x0002 | 0x0040 | (ap.is5GHz() ? 0 : 0x1000);
  ht.capabilities = static_cast<std::uint16_t>(number(h, "capabilities", cap));
  ht.ampduParams = static_cast<std::uint8_t>(number(h, "ampduParams", 0x17));
  // The mask below keeps two bits: 1 means the second channel lies above, and -1 becomes 3, which
  // means below. With width40 and no rifs, operationInfo1 is then 0x05 or 0x07.
  int secondary = static_cast<int>(number(h, "secondaryOffset", ht.width40 ? 1 : 0));
  ht.operationInfo1 = static_cast<std::uint8_t>((secondary & 0x03) | (ht.width40 ? 0x04 : 0) |
                                                (flag(h, "rifs", false) ? 0x08 : 0));
  ht.operationInfo2 = static_cast<std::uint16_t>((number(h, "operationMode", 0) & 0x03) |
                                                 (flag(h, "nonGreenfield", false) ? 0x04 : 0) |
                                                 (flag(h, "obssNonHt", false) ? 0x10 : 0));
  ht.operationInfo3 = static_cast<std::uint16_t>(number(h, "operationInfo3", 0));
  ht.primaryChannel = static_cast<std::uint8_t>(number(h, "primaryChannel", 0));
  ht.vendorElements = flag(h, "vendor", false);
  ht.coexistence = flag(h, "coexistence", false);
  ap.ht = ht;
}

// "credentials": [{"ssid": "...", "authType": "0x20", "encrType": 8, "keyIndex": 0,
//                  "key": "...", "mac": "00-...", "ssidLength": 40, "keyLength": 90}]
bool readWpsCredentials(const json& w, ApWps& wps, std::string* error) {
  auto it = w.find("credentials");
  if (it == w.end() || !it->is_array()) return true;
  for (const json& c : *it) {
    // An entry that is no object is passed over, while a bad mac below refuses the whole network.
    if (!c.is_object()) continue;
    ApWpsCredential cred;
    std::string ssid = text(c, "ssid");
    cred.ssid.assign(ssid.begin(), ssid.end());
    cred.authType = static_cast<std::uint32_t>(number(c, "authType", 0x01));
    cred.encrType = static_cast<std::uint32_t>(number(c, "encrType", 0x01));
    cred.keyIndex = static_cast<std::uint32_t>(number(c, "keyIndex", 0));
    cred.key = text(c, "key");
    if (std::string mac = text(c, "mac"); !mac.empty()) {
      MacAddress m{};
      if (!WorldReader::parseMac(mac, m)) {
        if (error) *error = "a WPS credential's mac must be six hex pairs";
        return false;
      }
      cred.mac = m;
    }
    if (c.contains("ssidLength")) cred.ssidLength = static_cast<std::uint32_t>(number(c, "ssidLength", 0));
    if (c.contains("keyLength")) cred.keyLength = static_cast<std::uint32_t>(number(c, "keyLength", 0));
    wps.credentials.push_back(std::move(cred));
  }
  return true;
}

bool readWps(const json& e, AccessPoint& ap, std::string* error) {
  auto it = e.find("wps");
  if (it == e.end() || !it->is_object()) return true;
  const json& w = *it;
  ApWps wps;
  wps.version = static_cast<std::uint8_t>(number(w, "version", 0x10));
  wps.state = text(w, "state", "configured") == "unconfigured" ? 1 : 2;
  // The presence of the member matters on its own: "locked": false still sets hasSetupLocked.
  if (w.contains("locked")) {
    wps.hasSetupLocked = true;
    wps.apSetupLocked = flag(w, "locked", false);
  }
  wps.pushButton = flag(w, "pushButton", false);
  // The two defaults differ by 0x0080, the method World::pressWpsButton() selects, so by default
  // it is announced only for an AP with a button.
  wps.configMethods = static_cast<std::uint16_t>(number(w, "configMethods", wps.pushButton ? 0x0188 : 0x0108));
  wps.selectedRegistrar = flag(w, "selectedRegistrar", false);
  wps.devicePasswordId = static_cast<std::uint16_t>(number(w, "devicePasswordId", 0));
  wps.selectedRegistrarConfigMethods =
      static_cast<std::uint16_t>(number(w, "selectedRegistrarConfigMethods", wps.configMethods));
  std::string uuid = text(w, "uuid");
  if (!uuid.empty()) {
    Bytes u;
    // parseHex() skips separators between pairs, so the dashed form is accepted; the size check
    // keeps the copy within the 16-byte array.
    if (!WorldReader::parseHex(uuid, u) || u.size() != 16) {
      if (error) *error = "a WPS uuid has 32 hex digits";
      return false;
    }
    std::copy(u.begin(), u.end(), wps.uuid.begin());
  }
  wps.manufacturer = text(w, "manufacturer");
  wps.modelName = text(w, "model");
  wps.modelNumber = text(w, "modelNumber");
  wps.serialNumber = text(w, "serialNumber");
  wps.deviceName = text(w, "deviceName");
  wps.rfBands = static_cast<std::uint8_t>(number(w, "rfBands", ap.is5GHz() ? 2 : 1));
  wps.labelPin = text(w, "labelPin");
  wps.registrarPin = text(w, "registrarPin");
  wps.wrongNonce = flag(w, "wrongNonce", false);
  if (!readWpsCredentials(w, wps, error)) return false;
  ap.wps = wps;
  return true;
}

// Nothing here reports an error: an empty "ccx" object gives version 4 with all three flags off.
void readCcx(const json& e, AccessPoint& ap) {
  auto it = e.find("ccx");
  if (it == e.end() || !it->is_object()) return;
  ApCcx c;
  c.version = static_cast<std::uint8_t>(number(*it, "version", 4));
  c.ckip = flag(*it, "ckip", false);
  c.cmic = flag(*it, "cmic", false);
  c.cckm = flag(*it, "cckm", false);
  ap.ccx = c;
}

// The second byte is the body length: dd 03 00 11 22 passes, as 3 + 2 is 5. Two elements in one
// string fail, so each needs its own entry.
bool readExtra(const json& e, AccessPoint& ap, std::string* error) {
  auto it = e.find("extraElements");
  if (it == e.end() || !it->is_array()) return true;
  for (const json& x : *it) {
    Bytes b;
    // Each entry must be whole elements, so the area stays walkable.
    if (!x.is_string() || !WorldReader::parseHex(x.get<std::string>(), b) || b.size() < 2 ||
        b.size() != static_cast<std::size_t>(b[1]) + 2) {
      if (error) *error = "an extra element must be one whole element in hex";
      return false;
    }
    ap.extraElements.push_back(std::move(b));
  }
  return true;
}

// Needs the type, channel and security already set. A secured 2.4 GHz infrastructure AP gets
// 0x0001, 0x0010, 0x0020 and 0x0400, together 0x0431; an open 5 GHz one gets 0x0001.
std::uint16_t defaultCapability(const AccessPoint& ap) {
  std::uint16_t c = ap.adhoc ? 0x0002 : 0x0001;
  if (ap.security.privacy()) c |= 0x0010;
  if (!ap.is5GHz()) c |= 0x0020;  // short preamble
  if (!ap.is5GHz() && !ap.adhoc) c |= 0x0400;  // short slot time
  return c;
}

}  // namespace

// Writes out only on success. Empty text succeeds with no bytes, so a caller that needs some must
// check the size. "0A:1b" gives two bytes, while "0A:1" and "0:A1" fail.
bool WorldReader::parseHex(const std::string& text, Bytes& out) {
  Bytes b;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == ':' || c == '-') {
      if (high >= 0) return false;  // a separator inside a pair
      continue;
    }
    int d = hexDigit(c);
    if (d < 0) return false;
    if (high < 0) {
      high = d;
    } else {
      b.push_back(static_cast<std::uint8_t>(high * 16 + d));
      high = -1;
    }
  }
  if (high >= 0) return false;
  out = std::move(b);
  return true;
}

// Seventeen characters are six pairs and five separators, so twelve bare digits are refused. The
// byte count check then keeps the copy within out.
bool WorldReader::parseMac(const std::string& text, MacAddress& out) {
  Bytes b;
  if (text.size() != 17 || !parseHex(text, b) || b.size() != 6) return false;
  std::copy(b.begin(), b.end(), out.begin());
  return true;
}

// An empty error text is the only sign of success: on failure the AP comes back partly filled, and
// with a null error the caller cannot tell.
AccessPoint WorldReader::readOne(const json& e, std::string* error) {
  AccessPoint ap;
  if (error) error->clear();
  ap.id = text(e, "id");
  std::string ssid = text(e, "ssid");
  // size() counts bytes, not letters: 20 two-byte UTF-8 letters are 40 bytes and fail.
  if (ssid.size() > 32) {
    if (error) *error = "an SSID has at most 32 bytes";
    return ap;
  }
  ap.ssid.assign(ssid.begin(), ssid.end());
  // Timeline events name an AP by id, and World takes the first match, so entries sharing an SSID
  // need ids of their own to be told apart.
  if (ap.id.empty()) ap.id = ssid;
  ap.hidden = flag(e, "hidden", false);
  if (!parseMac(text(e, "bssid"), ap.bssid)) {
    if (error) *error = "bssid must be six hex pairs";
    return ap;
  }
  ap.adhoc = text(e, "type", "infrastructure") == "adhoc";
  ap.channel = static_cast<int>(number(e, "channel", 1));
  if (!ChannelTable::isValid(ap.channel)) {
    if (error) *error = "channel " + std::to_string(ap.channel) + " is in no band";
    return ap;
  }
  ap.signalDbm = static_cast<int>(number(e, "signal", -60));
  ap.linkQuality = static_cast<int>(number(e, "quality", -1));
  ap.beaconPeriod = static_cast<std::uint16_t>(number(e, "beaconPeriod", 100));
  ap.present = flag(e, "present", true);
  std::string err;
  if (!readRates(e, ap, &err) || !readSecurity(e, ap, &err) || !readWps(e, ap, &err) ||
      !readExtra(e, ap, &err)) {
    if (error) *error = err;
    return ap;
  }
  readHt(e, ap);
  readCcx(e, ap);
  ap.capability = static_cast<std::uint16_t>(number(e, "capability", defaultCapability(ap)));
  return ap;
}

std::vector<AccessPoint> WorldReader::read(const json& world, std::vector<std::string>* errors) {
  std::vector<AccessPoint> out;
  auto it = world.find("networks");
  if (it == world.end() || !it->is_array()) return out;
  for (std::size_t index = 0; index < it->size(); ++index) {
    const json& e = (*it)[index];
    std::string error;
    AccessPoint ap = e.is_object() ? readOne(e, &error) : AccessPoint{};
    if (!e.is_object()) error = "a network is an object";
    if (!error.empty()) {
      // The index is the place in the scenario's array, skipped entries included, so the message
      // points at the right entry.
      if (errors) errors->push_back("world.networks[" + std::to_string(index) + "]: " + error);
      continue;
    }
    out.push_back(std::move(ap));
  }
  return out;
}

}  // namespace sim
