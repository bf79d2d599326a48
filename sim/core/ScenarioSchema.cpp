/*
 * Holds a table of rules keyed by member path and walks a parsed document against it. checkValue
 * tests one value by the kind of its rule and hands containers to checkChildren, which finds the
 * rule of each child and calls checkValue again. The first problem throws a Fault, which check
 * turns into its returned message. The order of calls is parse, which bounds the nesting, then
 * check, then checkReferences, which reads names as strings without testing their type and so
 * relies on check having passed. The only shared state is the path index, built on first use and
 * not changed afterwards.
 */
#include "sim/core/ScenarioSchema.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>

namespace sim {

namespace {

using nlohmann::json;

// A new kind needs its own case in checkValue, where the meaning of a rule's min and max is
// decided: a value for the integer kinds, a count of bytes for Text and Hex.
enum class Kind {
  Object,    // members by their own rules
  Array,     // elements by the rule of "path[]"
  Map,       // names chosen by the scenario, entries by the rule of "path.*"
  Integer,   // a JSON integer
  Number,    // an integer, or its decimal or "0x" text as data sheets write it
  Rate,      // Mb/s, a positive multiple of 0.5 up to 63.5
  Text,      // a string, its length in bytes within [min, max]
  TextList,  // a string or an array of strings
  Flag,      // true or false
  Choice,    // one of the words in choices
  Mac,       // "00-1A-2B-3C-4D-5E" or with colons
  Hex,       // pairs of hex digits, [min, max] bytes
  Scalar,    // text, true/false or a 32-bit integer (the properties of a raised event)
  RegValue,  // REG_SZ text or a REG_DWORD integer
};

// The bounds are 64-bit so that one pair of fields can hold both -2147483648 and 4294967295, as
// the rule for "timeline[].value" needs.
constexpr std::int64_t kU8 = 0xFF;
constexpr std::int64_t kU16 = 0xFFFF;
constexpr std::int64_t kU32 = 0xFFFFFFFFll;
constexpr std::int64_t kI32Min = -2147483648ll;
// A Text rule with min 0 and this max is described in messages simply as "text", without a byte
// range.
constexpr std::int64_t kAnyLength = 1 << 20;
// A year of machine time, in ms.
constexpr std::int64_t kTimelineEnd = 366ll * 24 * 3600 * 1000;

// One row of the table. A container needs companion rows for what it holds: an Array at "x" needs
// "x[]", a Map at "x" needs "x.*", and an Object needs a row for each member it may have.
struct Rule {
  // The key of the row: "[]" stands for any element and ".*" for any entry of a map, and the empty
  // path is the document itself. It must outlive the program's use of the index, which refers to
  // these characters without copying them; a string literal does.
  const char* path;
  Kind kind;
  std::int64_t min = 0;
  std::int64_t max = 0;
  const char* choices = nullptr;  // Choice: the words, separated by '|'
  // Left at -1, any member name is accepted in the map. With 255, as for "adapter.bbpRegisters",
  // the names "17" and "0x11" pass and "256" does not.
  std::int64_t keyMax = -1;       // Map: names are numbers 0..keyMax (Number form) when >= 0
};

// clang-format off
constexpr Rule kRules[] = {
    {"", Kind::Object},
    {"os", Kind::Object},
    {"os.platform", Kind::Integer, 0, kU32},
    {"os.major", Kind::Integer, 0, kU32},
    {"os.minor", Kind::Integer, 0, kU32},
    {"os.build", Kind::Integer, 0, kU32},
    {"os.servicePack", Kind::Text, 0, 127},
    {"os.servicePackMajor", Kind::Integer, 0, kU16},
    {"os.servicePackMinor", Kind::Integer, 0, kU16},
    {"os.suiteMask", Kind::Integer, 0, kU16},
    {"os.productType", Kind::Integer, 1, 3},
    {"os.wow64", Kind::Flag},
    {"os.singleSignOn", Kind::Object},
    {"os.singleSignOn.installed", Kind::Flag},
    {"os.singleSignOn.enabled", Kind::Flag},
    {"os.computerName", Kind::Text, 1, 15},
    {"os.utcOffsetMinutes", Kind::Integer, -1439, 1439},
    {"os.user", Kind::Object},
    {"os.user.name", Kind::Text, 1, 256},
    {"os.user.token", Kind::Choice, 0, 0, "administrator|standard|denyonly"},
    {"os.fileVersions", Kind::Map},
    {"os.fileVersions.*", Kind::Object},
    {"os.fileVersions.*.version", Kind::Text, 3, 23},
    {"os.fileVersions.*.date", Kind::Text, 10, 10},
    {"os.fileVersions.*.strings", Kind::Map},
    {"os.fileVersions.*.strings.*", Kind::Text, 0, kAnyLength},

    {"devices", Kind::Object},
    {"devices.net", Kind::Array},
    {"devices.net[]", Kind::Object},
    {"devices.net[].id", Kind::Text, 1, 256},
    {"devices.net[].hardwareIds", Kind::TextList, 0, 512},
    {"devices.net[].friendlyName", Kind::Text, 0, 256},
    {"devices.net[].description", Kind::Text, 0, 256},
    {"devices.net[].location", Kind::Text, 0, 256},
    {"devices.net[].manufacturer", Kind::Text, 0, 256},
    {"devices.net[].instance", Kind::Number, 0, 9999},
    {"devices.net[].netCfgInstanceId", Kind::Text, 0, 38},
    {"devices.net[].mac", Kind::Mac},
    {"devices.net[].present", Kind::Flag},
    {"devices.net[].driverKey", Kind::Map},
    {"devices.net[].driverKey.*", Kind::RegValue, 0, kU32},

    {"adapter", Kind::Object},
    {"adapter.device", Kind::Text, 1, 256},
    {"adapter.family", Kind::Number, 0, kU16},
    {"adapter.mac", Kind::Mac},
    {"adapter.driverVersion", Kind::Number, 0, kU16},
    {"adapter.eepromVersion", Kind::Object},
    {"adapter.eepromVersion.major", Kind::Number, 0, kU8},
    {"adapter.eepromVersion.minor", Kind::Number, 0, kU8},
    {"adapter.firmwareVersion", Kind::Object},
    {"adapter.firmwareVersion.major", Kind::Number, 0, kU8},
    {"adapter.firmwareVersion.minor", Kind::Number, 0, kU8},
    {"adapter.operatingMode", Kind::Number, 0, kU32},
    {"adapter.wirelessMode", Kind::Number, 0, kU32},
    {"adapter.countryRegion", Kind::Object},
    {"adapter.countryRegion.band24", Kind::Number, 0, 127},
    {"adapter.countryRegion.band5", Kind::Number, 0, 127},
    {"adapter.countryRegion.fixed24", Kind::Flag},
    {"adapter.countryRegion.fixed5", Kind::Flag},
    {"adapter.linkState", Kind::Number, 0, kU32},
    {"adapter.trafficCountedMs", Kind::Integer, 0, kTimelineEnd * 10},
    {"adapter.antennas", Kind::Array},
    {"adapter.antennas[]", Kind::Object},
    {"adapter.antennas[].rssi", Kind::Number, -128, 127},
    {"adapter.htPhyMode", Kind::Object},
    {"adapter.htPhyMode.transmitMode", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.htMode", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.reserved6", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.mcs", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.bandwidth", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.stbc", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.guardInterval", Kind::Number, 0, kU8},
    {"adapter.htPhyMode.reserved11", Kind::Number, 0, kU8},
    {"adapter.txConfig", Kind::Array},
    {"adapter.txConfig[]", Kind::Number, 0, kU32},
    {"adapter.eeprom", Kind::Map, 0, 0, nullptr, kU16},
    {"adapter.eeprom.*", Kind::Number, 0, kU16},
    {"adapter.macRegisters", Kind::Map, 0, 0, nullptr, kU32},
    {"adapter.macRegisters.*", Kind::Number, 0, kU32},
    {"adapter.bbpRegisters", Kind::Map, 0, 0, nullptr, kU8},
    {"adapter.bbpRegisters.*", Kind::Number, 0, kU8},
    {"adapter.blockAck", Kind::Object},
    {"adapter.blockAck.peers", Kind::Array},
    {"adapter.blockAck.peers[]", Kind::Mac},
    {"adapter.blockAck.sessions", Kind::Array},
    {"adapter.blockAck.sessions[]", Kind::Object},
    {"adapter.blockAck.sessions[].peer", Kind::Mac},
    {"adapter.blockAck.sessions[].side", Kind::Choice, 0, 0, "originator|recipient"},
    {"adapter.blockAck.sessions[].tid", Kind::Number, 0, 7},
    {"adapter.blockAck.sessions[].window", Kind::Number, 1, 64},
    {"adapter.directLinkStations", Kind::Array},
    {"adapter.directLinkStations[]", Kind::Mac},
    {"adapter.driverImages", Kind::Map},
    {"adapter.driverImages.*", Kind::Text, 1, 260},

    {"world", Kind::Object},
    {"world.service", Kind::Object},
    {"world.service.scanMs", Kind::Integer, 0, 600000},
    {"world.service.connectStepMs", Kind::Integer, 0, 60000},
    {"world.interfaces", Kind::Array},
    {"world.interfaces[]", Kind::Object},
    {"world.interfaces[].device", Kind::Text, 1, 256},
    {"world.interfaces[].phyTypes", Kind::Array},
    {"world.interfaces[].phyTypes[]", Kind::Integer, 0, kU32},
    {"world.interfaces[].softwareRadio", Kind::Choice, 0, 0, "on|off"},
    {"world.interfaces[].hardwareRadio", Kind::Choice, 0, 0, "on|off"},
    {"world.interfaces[].adhocWpa2Psk", Kind::Flag},
    {"world.networks", Kind::Array},
    {"world.networks[]", Kind::Object},
    {"world.networks[].id", Kind::Text, 1, 256},
    {"world.networks[].ssid", Kind::Text, 0, 32},
    {"world.networks[].hidden", Kind::Flag},
    {"world.networks[].bssid", Kind::Mac},
    {"world.networks[].type", Kind::Choice, 0, 0, "infrastructure|adhoc"},
    {"world.networks[].channel", Kind::Number, 1, 196},
    {"world.networks[].signal", Kind::Number, -127, 0},
    {"world.networks[].quality", Kind::Number, -1, 100},
    {"world.networks[].beaconPeriod", Kind::Number, 1, kU16},
    {"world.networks[].capability", Kind::Number, 0, kU16},
    {"world.networks[].present", Kind::Flag},
    {"world.networks[].rates", Kind::Array},
    {"world.networks[].rates[]", Kind::Rate},
    {"world.networks[].basicRates", Kind::Array},
    {"world.networks[].basicRates[]", Kind::Rate},
    {"world.networks[].security", Kind::Object},
    {"world.networks[].security.type", Kind::Choice, 0, 0,
     "open|wep|wpa-psk|wpa2-psk|wpa-wpa2-psk|wpa|wpa2|wpa-wpa2"},
    {"world.networks[].security.auth", Kind::Choice, 0, 0, "open|shared"},
    {"world.networks[].security.keys", Kind::Array},
    {"world.networks[].security.keys[]", Kind::Text, 0, 26},
    {"world.networks[].security.keyIndex", Kind::Number, 0, 3},
    {"world.networks[].security.ciphers", Kind::Array},
    {"world.networks[].security.ciphers[]", Kind::Choice, 0, 0, "tkip|aes|ccmp"},
    {"world.networks[].security.passphrase", Kind::Text, 8, 63},
    {"world.networks[].security.psk", Kind::Hex, 32, 32},
    {"world.networks[].security.identity", Kind::Text, 0, 256},
    {"world.networks[].security.password", Kind::Text, 0, 256},
    {"world.networks[].security.certHash", Kind::Hex, 0, 64},
    {"world.networks[].security.serverName", Kind::Text, 0, 255},
    {"world.networks[].security.serverCa", Kind::Choice, 0, 0, "machine|unknown"},
    {"world.networks[].ht", Kind::Object},
    {"world.networks[].ht.capabilities", Kind::Number, 0, kU16},
    {"world.networks[].ht.ampduParams", Kind::Number, 0, kU8},
    {"world.networks[].ht.streams", Kind::Number, 1, 4},
    {"world.networks[].ht.width40", Kind::Flag},
    {"world.networks[].ht.secondaryOffset", Kind::Number, 0, 3},
    {"world.networks[].ht.operationMode", Kind::Number, 0, 3},
    {"world.networks[].ht.nonGreenfield", Kind::Flag},
    {"world.networks[].ht.obssNonHt", Kind::Flag},
    {"world.networks[].ht.rifs", Kind::Flag},
    {"world.networks[].ht.vendor", Kind::Flag},
    {"world.networks[].ht.coexistence", Kind::Flag},
    {"world.networks[].ht.operationInfo3", Kind::Number, 0, kU16},
    {"world.networks[].ht.primaryChannel", Kind::Number, 0, kU8},
    {"world.networks[].wps", Kind::Object},
    {"world.networks[].wps.state", Kind::Choice, 0, 0, "configured|unconfigured"},
    {"world.networks[].wps.version", Kind::Number, 0, kU8},
    {"world.networks[].wps.locked", Kind::Flag},
    {"world.networks[].wps.selectedRegistrar", Kind::Flag},
    {"world.networks[].wps.devicePasswordId", Kind::Number, 0, kU16},
    {"world.networks[].wps.configMethods", Kind::Number, 0, kU16},
    {"world.networks[].wps.selectedRegistrarConfigMethods", Kind::Number, 0, kU16},
    {"world.networks[].wps.uuid", Kind::Hex, 16, 16},
    {"world.networks[].wps.manufacturer", Kind::Text, 0, 64},
    {"world.networks[].wps.model", Kind::Text, 0, 32},
    {"world.networks[].wps.modelNumber", Kind::Text, 0, 32},
    {"world.networks[].wps.serialNumber", Kind::Text, 0, 32},
    {"world.networks[].wps.deviceName", Kind::Text, 0, 32},
    {"world.networks[].wps.rfBands", Kind::Number, 0, kU8},
    {"world.networks[].wps.pushButton", Kind::Flag},
    {"world.networks[].wps.labelPin", Kind::Text, 8, 8},
    {"world.networks[].wps.registrarPin", Kind::Text, 8, 8},
    {"world.networks[].wps.wrongNonce", Kind::Flag},
    {"world.networks[].wps.credentials", Kind::Array},
    {"world.networks[].wps.credentials[]", Kind::Object},
    {"world.networks[].wps.credentials[].ssid", Kind::Text, 0, 32},
    {"world.networks[].wps.credentials[].authType", Kind::Number, 0, kU16},
    {"world.networks[].wps.credentials[].encrType", Kind::Number, 0, kU16},
    {"world.networks[].wps.credentials[].keyIndex", Kind::Number, 0, kU8},
    {"world.networks[].wps.credentials[].key", Kind::Text, 0, 64},
    {"world.networks[].wps.credentials[].mac", Kind::Mac},
    {"world.networks[].wps.credentials[].ssidLength", Kind::Number, 0, kU32},
    {"world.networks[].wps.credentials[].keyLength", Kind::Number, 0, kU32},
    {"world.networks[].ccx", Kind::Object},
    {"world.networks[].ccx.version", Kind::Number, 0, kU8},
    {"world.networks[].ccx.ckip", Kind::Flag},
    {"world.networks[].ccx.cmic", Kind::Flag},
    {"world.networks[].ccx.cckm", Kind::Flag},
    {"world.networks[].extraElements", Kind::Array},
    {"world.networks[].extraElements[]", Kind::Hex, 2, 257},

    // The bridging tool's control device, when the machine has one.
    {"bridge", Kind::Object},
    {"bridge.name", Kind::Text, 1, 256},
    {"bridge.version", Kind::Integer, 0, kU32},
    {"bridge.deleteOnClose", Kind::Flag},

    // The system services the adapter's set-up stops and starts.
    {"services", Kind::Array},
    {"services[]", Kind::Object},
    {"services[].name", Kind::Text, 1, 256},
    {"services[].state", Kind::Choice, 0, 0, "running|stopped"},
    {"services[].startType", Kind::Integer, 0, 4},

    {"timeline", Kind::Array},
    {"timeline[]", Kind::Object},
    {"timeline[].at", Kind::Integer, 0, kTimelineEnd},
    {"timeline[].event", Kind::Choice, 0, 0,
     "apAppears|apDisappears|signal|apWpsButton|apWpsPin|unplug|replug|wpsButton|wepKeyError|linkState|"
     "rssi|wmiEvent"},
    {"timeline[].ap", Kind::Text, 1, 256},
    {"timeline[].pin", Kind::Text, 8, 8},
    {"timeline[].device", Kind::Text, 1, 256},
    {"timeline[].value", Kind::Integer, kI32Min, kU32},
    {"timeline[].quality", Kind::Integer, -1, 100},
    {"timeline[].antenna", Kind::Integer, 0, 7},
    {"timeline[].class", Kind::Text, 1, 256},
    {"timeline[].properties", Kind::Map},
    {"timeline[].properties.*", Kind::Scalar},
};

// The members each timeline event takes beside "at" and "event": required ones first, then
// "|" and the optional ones. "value" has the event's own range.
struct EventRule {
  // Must match a word in the choices of "timeline[].event". checkEvent applies no member rules to
  // an event whose name has no row here, so a new event has to be added in both places.
  const char* name;
  // Names with exactly one space between them, as checkEvent cuts at each space; a doubled space
  // would ask for a member with an empty name. An empty string means that nothing more is needed.
  const char* required;
  const char* optional;
  // Narrows the wide range of the "timeline[].value" rule for this event. Where "value" is not
  // among the event's members, these bounds are not reached, because the member itself is refused
  // first.
  std::int64_t valueMin;
  std::int64_t valueMax;
};
constexpr EventRule kEvents[] = {
    {"apAppears", "ap", "", 0, 0},
    {"apDisappears", "ap", "", 0, 0},
    {"signal", "ap value", "quality", -127, 0},
    {"apWpsButton", "ap", "", 0, 0},
    {"apWpsPin", "ap pin", "", 0, 0},
    {"unplug", "device", "", 0, 0},
    {"replug", "device", "", 0, 0},
    {"wpsButton", "", "", 0, 0},
    {"wepKeyError", "", "", 0, 0},
    {"linkState", "value", "", 0, kU32},
    {"rssi", "value", "antenna", -128, 127},
    {"wmiEvent", "class", "properties", 0, 0},
};
// Members every part of the machine expects when it has the object at all.
constexpr const char* kRequired[][2] = {
    {"world.networks[]", "bssid"},
    {"timeline[]", "at"},
    {"timeline[]", "event"},
};
// clang-format on

const std::map<std::string_view, const Rule*>& rulesByPath() {
  // Built once, on the first call; the language makes that initialisation happen once even with
  // several threads. The keys view the path literals and the values point into kRules, both of
  // which live as long as the program. Should two rows share a path, emplace keeps the first.
  static const std::map<std::string_view, const Rule*> map = [] {
    std::map<std::string_view, const Rule*> m;
    for (const Rule& r : kRules) m.emplace(r.path, &r);
    return m;
  }();
  return map;
}

// What a value is, as the message shows it: JSON, cut short.
std::string shown(const json& v) {
  // The indent of -1 keeps the JSON on one line. The replace handler matters because the default
  // one throws on bytes that are not UTF-8, which would turn the making of a message into a second
  // failure.
  std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
  // 37 bytes and three dots make 40, so a shortened value is no longer than the longest one shown
  // whole.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// A member name as a path shows it: as it stands when it is plain text; quoted and escaped, cut
// short, when it holds a control character or a byte that is not text, so a message stays one
// readable line whatever the document holds.
std::string memberName(const std::string& name) {
  // DEL is tested by hand because the JSON writer does not escape it here, so the length test
  // below would not notice it.
  const bool plain = std::none_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F || u == '"';
  });
  // JSON text that needed no escape is the name plus its two quotes. A name of three bytes with a
  // backslash in the middle gives six bytes rather than five, as the backslash is doubled, and so
  // is not taken as plain.
  if (plain && json(name).dump(-1, ' ', false, json::error_handler_t::replace).size() == name.size() + 2) {
    return name;
  }
  return shown(json(name));
}

// Gives "0-255", but "-127 to 0" when the lower bound is negative, where a hyphen would be
// confused with the minus sign.
std::string range(std::int64_t min, std::int64_t max) {
  return std::to_string(min) + (min < 0 ? " to " : "-") + std::to_string(max);
}

// Carries a finished message from any depth of the walk straight to check, so that the functions
// between need not pass a result up. It does not derive from std::exception; only a handler for
// Fault itself or a catch-all stops it.
struct Fault {
  std::string message;
};

// For a value that is present but wrong. Missing and unknown members throw a Fault directly, as
// they have a different message. Because it does not return, the code after a failed test can rely
// on the test having held.
[[noreturn]] void fail(const std::string& path, const std::string& expected, const json& got) {
  throw Fault{path + ": expected " + expected + ", got " + shown(got)};
}

// Forwards to the public function, so that the check accepts a number in exactly the forms callers
// of ScenarioSchema::integer can read back.
std::optional<std::int64_t> integerOf(const json& v, bool textToo) {
  return ScenarioSchema::integer(v, textToo);
}

// The callers here use only the sign, as a test for a hex digit.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex pairs with optional blanks, ':' or '-' between pairs; the byte count, or -1.
std::int64_t hexBytes(const std::string& text) {
  // With half set, the first digit of a pair has been read and the second is due. "0A:1B" counts
  // 2, "0 A" and "0A1" give -1, and empty text counts 0, which a rule with min 0 accepts.
  std::int64_t bytes = 0;
  bool half = false;
  for (char c : text) {
    if (c == ' ' || c == ':' || c == '-') {
      // A separator may stand between pairs but not inside one.
      if (half) return -1;
      continue;
    }
    if (hexValue(c) < 0) return -1;
    if (half) ++bytes;
    half = !half;
  }
  // A digit left without its partner makes the whole text invalid.
  return half ? -1 : bytes;
}

// Six pairs and five separators make 17 characters, with the separators at positions 2, 5, 8, 11
// and 14, which are those that leave 2 when divided by 3. The fixed length rules out shorter or
// longer forms before any position is looked at.
bool isMac(const std::string& text) {
  if (text.size() != 17) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i % 3 == 2) {
      if (text[i] != '-' && text[i] != ':') return false;
    } else if (hexValue(text[i]) < 0) {
      return false;
    }
  }
  return true;
}

// Whether word is one of the words, separated by '|' or ' '.
bool hasWord(const char* words, std::string_view word) {
  // Whole words are compared, with case, so "ap" is not found in "apAppears". An empty list skips
  // the loop and matches nothing, which is how an event without optional members is written.
  std::string_view all(words);
  while (!all.empty()) {
    std::size_t end = all.find_first_of("| ");
    // On the last word end is npos, and substr then takes all that remains.
    if (all.substr(0, end) == word) return true;
    if (end == std::string_view::npos) break;
    all.remove_prefix(end + 1);
  }
  return false;
}

// Turns "tkip|aes|ccmp" into "tkip", "aes" or "ccmp", each in quotes. The word with no bar after
// it is the last one, and so gets " or " before it instead of a comma.
std::string choiceList(const char* choices) {
  std::string out;
  std::string_view all(choices);
  while (true) {
    std::size_t bar = all.find('|');
    if (!out.empty()) out += bar == std::string_view::npos ? " or " : ", ";
    out += "\"" + std::string(all.substr(0, bar)) + "\"";
    if (bar == std::string_view::npos) break;
    all.remove_prefix(bar + 1);
  }
  return out;
}

// Declared ahead because checkValue and checkChildren call each other. Each step down needs a
// rule, so the recursion goes no deeper than the paths in the table.
void checkValue(const json& v, const Rule& r, const std::string& path);

// Carries two forms of the same place: pattern is the table's key, such as "world.networks[]", and
// path is what the message shows, such as "world.networks[2]". The caller has already made sure
// that v is an array or an object, as the rule asks.
void checkChildren(const json& v, const Rule& r, const std::string& pattern, const std::string& path) {
  const auto& rules = rulesByPath();
  if (r.kind == Kind::Array) {
    // Throws std::out_of_range, which check does not catch, if the table has an Array without its
    // "[]" row; the same holds for a Map and its ".*" row below.
    const Rule& element = *rules.at(pattern + "[]");
    for (std::size_t i = 0; i < v.size(); ++i) {
      checkValue(v[i], element, path + "[" + std::to_string(i) + "]");
    }
    return;
  }
  if (r.kind == Kind::Map) {
    const Rule& entry = *rules.at(pattern + ".*");
    for (const auto& [name, value] : v.items()) {
      std::string at = path + "." + memberName(name);
      if (r.keyMax >= 0) {
        // The name is read in the Number form, so registers can be listed by decimal or "0x" text.
        // Wrapping it in a json value lets the same reader serve names and values.
        auto n = integerOf(json(name), true);
        if (!n || *n < 0 || *n > r.keyMax) {
          throw Fault{at + ": expected a member name that is a number 0-" +
                      std::to_string(r.keyMax)};
        }
      }
      checkValue(value, entry, at);
    }
    return;
  }
  // An object: each member by its rule; unknown ones are mistakes (a misspelt member would
  // otherwise silently keep its default).
  for (const auto& [name, value] : v.items()) {
    // At the top level the pattern is the bare name, "os" and not ".os", to match the table. A
    // top-level member literally named "os.major" would also build a path the table holds, hence
    // the test on the name itself below.
    std::string childPattern = pattern.empty() ? name : pattern + "." + name;
    std::string at = path.empty() ? memberName(name) : path + "." + memberName(name);
    auto it = rules.find(childPattern);
    // A name with the rule table's own marks in it would reach the rule of another member.
    if (it == rules.end() || name.find_first_of(".[]*") != std::string::npos) {
      throw Fault{at + ": unknown member"};
    }
    // Children are checked before the required members are looked for, so a wrong value is
    // reported ahead of a missing member of the same object.
    checkValue(value, *it->second, at);
  }
  // The comparison is with the pattern, so a row applies to each element of the list. For
  // "timeline[]" this is also what lets checkEvent read "event" without looking for it first.
  for (const auto& [object, member] : kRequired) {
    if (pattern == object && !v.contains(member)) {
      throw Fault{path + "." + member + ": missing (required)"};
    }
  }
}

// Runs only after checkChildren has passed for the same object: "event" is then present and one of
// the known words, and "value", if given, is an integer. Without that order, the reads here could
// throw json errors that check does not catch.
void checkEvent(const json& e, const std::string& path) {
  const std::string name = e.at("event").get<std::string>();
  for (const EventRule& ev : kEvents) {
    if (name != ev.name) continue;
    for (const auto& [member, value] : e.items()) {
      // These two belong to each event, so the rows of kEvents leave them out.
      if (member == "at" || member == "event") continue;
      // A member can have a rule under "timeline[]" and still be wrong for this event: "pin" is
      // accepted with "apWpsPin" and refused with "unplug".
      if (!hasWord(ev.required, member) && !hasWord(ev.optional, member)) {
        throw Fault{path + "." + member + ": not a member of a \"" + name + "\" event"};
      }
    }
    std::string_view required(ev.required);
    // Takes the names off the front one at a time; for "ap value" it looks for "ap", then "value",
    // and stops when no space is left.
    while (!required.empty()) {
      std::size_t space = required.find(' ');
      std::string member(required.substr(0, space));
      if (!e.contains(member)) {
        throw Fault{path + "." + member + ": missing (a \"" + name + "\" event needs it)"};
      }
      if (space == std::string_view::npos) break;
      required.remove_prefix(space + 1);
    }
    if (auto v = e.find("value"); v != e.end()) {
      // The conversion cannot overflow, since the "timeline[].value" rule has already held the
      // number between -2147483648 and 4294967295.
      std::int64_t n = v->get<std::int64_t>();
      // A "signal" event with value 5 passes the general rule and is refused here, where the range
      // is -127 to 0.
      if (n < ev.valueMin || n > ev.valueMax) {
        fail(path + ".value", "an integer " + range(ev.valueMin, ev.valueMax), *v);
      }
    }
    return;
  }
}

// Each case either returns or throws through fail. The type is tested before the content is read,
// since get_ref on a value of another type throws a json error, which is not a Fault and would
// escape from check.
void checkValue(const json& v, const Rule& r, const std::string& path) {
  // The rule's own path is the pattern, so element numbers and the names in a map, which the
  // scenario chooses, never enter the lookup.
  const std::string pattern = r.path;
  switch (r.kind) {
    case Kind::Object:
    case Kind::Map:
      if (!v.is_object()) fail(path.empty() ? "(document)" : path, "an object", v);
      checkChildren(v, r, pattern, path);
      // Has to follow checkChildren, whose checks checkEvent builds on.
      if (pattern == "timeline[]") checkEvent(v, path);
      return;
    case Kind::Array:
      if (!v.is_array()) fail(path, "an array", v);
      checkChildren(v, r, pattern, path);
      return;
    case Kind::Integer:
    case Kind::Number: {
      // Only the Number kind takes text: "6" is valid for a network's channel but not for the "at"
      // of an event. A JSON number with a fraction part, even 6.0, is refused by both kinds.
      auto n = integerOf(v, r.kind == Kind::Number);
      if (!n || *n < r.min || *n > r.max) fail(path, "an integer " + range(r.min, r.max), v);
      return;
    }
    // 5.5 doubles to 11 and passes, while 5.3 doubles to 10.6 and leaves a remainder. The upper
    // bound of 63.5 doubles to 127, the most that seven bits hold.
    case Kind::Rate: {
      // A rate is carried in 500 kb/s units in seven bits.
      if (!v.is_number() || !(v.get<double>() > 0) || v.get<double>() > 63.5 ||
          std::fmod(v.get<double>() * 2.0, 1.0) != 0.0) {
        fail(path, "a rate in Mb/s, a multiple of 0.5 from 0.5 to 63.5", v);
      }
      return;
    }
    case Kind::Text:
      // The length is in bytes of UTF-8, not characters, so an accented letter that takes two
      // bytes uses up two of the 32 an ssid may have.
      if (!v.is_string() || static_cast<std::int64_t>(v.get_ref<const std::string&>().size()) < r.min ||
          static_cast<std::int64_t>(v.get_ref<const std::string&>().size()) > r.max) {
        fail(path, r.min == 0 && r.max >= kAnyLength ? std::string("text")
                                                     : "text of " + range(r.min, r.max) + " bytes",
             v);
      }
      return;
    // An empty array passes, as there is no element in it to fail.
    case Kind::TextList: {
      bool ok = v.is_string() || v.is_array();
      if (v.is_array()) {
        for (const json& t : v) ok = ok && t.is_string();
      }
      if (!ok) fail(path, "text or an array of text", v);
      return;
    }
    case Kind::Flag:
      if (!v.is_boolean()) {
        fail(path, "true or false", v);
      }
      return;
    case Kind::Choice:
      // Case matters. A value such as "on|off" matches nothing, because the words compared never
      // contain the separator.
      if (!v.is_string() || !hasWord(r.choices, v.get_ref<const std::string&>())) {
        fail(path, "one of " + choiceList(r.choices), v);
      }
      return;
    case Kind::Mac:
      if (!v.is_string() || !isMac(v.get_ref<const std::string&>())) {
        fail(path, "a MAC address like \"00-1A-2B-3C-4D-5E\"", v);
      }
      return;
    case Kind::Hex: {
      // A value that is not a string gets the same -1 as malformed hex. The Hex rules have a min
      // of 0 or more, so the one range test below refuses both.
      std::int64_t bytes = v.is_string() ? hexBytes(v.get_ref<const std::string&>()) : -1;
      if (bytes < r.min || bytes > r.max) {
        // With a fixed size the message counts digits: 32 bytes are asked for as 64 digits, not
        // counting separators.
        fail(path,
             r.min == r.max ? "hex text of " + std::to_string(r.min * 2) + " digits"
                            : "hex text of " + range(r.min, r.max) + " bytes",
             v);
      }
      return;
    }
    case Kind::Scalar: {
      auto n = integerOf(v, false);
      // The range joins the signed and the unsigned 32-bit integers, so both -1 and 4294967295
      // pass.
      if (!v.is_string() && !v.is_boolean() && !(n && *n >= kI32Min && *n <= kU32)) {
        fail(path, "text, true/false or a 32-bit integer", v);
      }
      return;
    }
    case Kind::RegValue: {
      auto n = integerOf(v, false);
      // The bounds come from the rule, which starts at 0 for a registry value, so a negative
      // number is refused here although Scalar takes it.
      if (!v.is_string() && !(n && *n >= r.min && *n <= r.max)) {
        fail(path, "text or an integer " + range(r.min, r.max), v);
      }
      return;
    }
  }
}

// Finds nesting deeper than the limit without recursion; the offset of the opening that goes
// too deep, or npos.
std::size_t tooDeep(std::string_view text, int limit) {
  // Braces and brackets share one count and need not match, since mismatches are left to the
  // parser. A stray closing mark can bring the count below zero and hide later depth, but the
  // parser stops with a syntax error at that mark and does not get further.
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that an escaped quote does not end the string. When the
        // backslash is the last byte, this moves past the end and the loop simply finishes.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      // Brackets inside a string are plain text and must not count, or an ssid made of them could
      // be refused as nesting.
      inString = true;
    } else if (c == '{' || c == '[') {
      // With a limit of 16 the seventeenth opening is the first refused; for seventeen "[" in a
      // row its offset is 16.
      if (++depth > limit) return i;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

// On either failure out keeps what it held before, because it is assigned only once the parser has
// returned. The error pointer may be null when the caller does not want the reason.
bool ScenarioSchema::parse(std::string_view text, nlohmann::json& out, std::string* error) {
  if (std::size_t at = tooDeep(text, kMaxDepth); at != std::string_view::npos) {
    if (error) {
      *error = "byte " + std::to_string(at) + ": nesting deeper than " + std::to_string(kMaxDepth) +
               " levels";
    }
    return false;
  }
  try {
    out = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    // A syntax fault, and also a number no double can hold (1e400), which the parser reports
    // as out of range rather than as a parse error.
    if (error) *error = std::string("not JSON: ") + e.what();
    return false;
  }
  return true;
}

// Reports the first problem only, as the Fault ends the walk; members are visited in name order,
// not file order, because nlohmann::json keeps its objects sorted.
std::optional<std::string> ScenarioSchema::check(const nlohmann::json& doc) {
  try {
    // The walk starts at the row with the empty path, which demands that the document be an
    // object.
    checkValue(doc, *rulesByPath().at(""), "");
  } catch (const Fault& f) {
    return f.message;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ScenarioSchema::integer(const nlohmann::json& v, bool textToo) {
  // Has to come before the test for integers in general, which is also true of unsigned ones. The
  // parser stores non-negative integers as unsigned, and one above INT64_MAX, such as
  // 9223372036854775808, would come out negative if read directly as signed.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (!textToo || !v.is_string()) return std::nullopt;
  const std::string& text = v.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  // A bare "0x" is too short to count as hex; it is read as decimal, stops at the "x" and is
  // refused. So is "-0x10", as the prefix is looked for only at the very start.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would make a good number look out of range.
  errno = 0;
  char* end = nullptr;
  long long n = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
  // Three refusals: a number too large for 64 bits, text with no digits at all, and text with
  // something left after the number, such as "12ab".
  if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
  return n;
}

std::optional<std::string> ScenarioSchema::checkReferences(const nlohmann::json& doc) {
  // The ids as the parts name them when a scenario leaves them out.
  auto ids = [](const json* list, const char* fallbackKey, const char* fallbackPrefix) {
    std::set<std::string> out;
    // An absent part gives an empty set, so any reference to it is then reported as unknown.
    if (!list || !list->is_array()) return out;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& e = (*list)[i];
      // An explicit id replaces the fallback: a network with the id "home" and the ssid "Cafe" is
      // known as "home" only.
      if (auto id = e.find("id"); id != e.end()) {
        out.insert(id->get<std::string>());
      } else if (auto other = fallbackKey ? e.find(fallbackKey) : e.end(); other != e.end()) {
        out.insert(other->get<std::string>());
      } else if (fallbackPrefix) {
        // The number is the position in the whole list, so a third device without an id is "net2"
        // even if the first two have ids. With no prefix, as for networks, an entry that has
        // neither id nor fallback member cannot be referred to.
        out.insert(fallbackPrefix + std::to_string(i));
      }
    }
    return out;
  };
  // Follows the keys from the top and gives nullptr as soon as one is absent, since the parts are
  // optional. The pointer leads into doc and holds no copy.
  auto at = [&doc](std::initializer_list<const char*> path) -> const json* {
    const json* node = &doc;
    for (const char* key : path) {
      auto it = node->find(key);
      if (it == node->end()) return nullptr;
      node = &*it;
    }
    return node;
  };
  const std::set<std::string> networks = ids(at({"world", "networks"}), "ssid", nullptr);
  const std::set<std::string> devices = ids(at({"devices", "net"}), nullptr, "net");
  // Returns nullopt when all is well, which includes an entry without the member: whether it is
  // needed at all was settled by check. The set holds a shared id once, so duplicates are not
  // noticed here.
  auto known = [](const std::set<std::string>& names, const json& e, const char* key,
                  const std::string& path, const char* what) -> std::optional<std::string> {
    auto it = e.find(key);
    if (it == e.end() || names.count(it->get<std::string>())) return std::nullopt;
    return path + "." + key + ": no " + what + " has the id " + shown(*it);
  };
  if (const json* adapter = at({"adapter"})) {
    if (auto bad = known(devices, *adapter, "device", "adapter", "device in devices.net")) return bad;
  }
  if (const json* list = at({"world", "interfaces"})) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string path = "world.interfaces[" + std::to_string(i) + "]";
      if (auto bad = known(devices, (*list)[i], "device", path, "device in devices.net")) return bad;
    }
  }
  if (const json* list = at({"timeline"})) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string path = "timeline[" + std::to_string(i) + "]";
      // Both members are tried on each event whatever its kind, because an event that has no use
      // for one of them cannot carry it after checkEvent.
      if (auto bad = known(networks, (*list)[i], "ap", path, "network in world.networks")) return bad;
      if (auto bad = known(devices, (*list)[i], "device", path, "device in devices.net")) return bad;
    }
  }
  return std::nullopt;
}

}  // namespace sim
