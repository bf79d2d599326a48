/*
 * Builds an adapter's starting state in layers: the built-in defaults, the scenario's adapter
 * section, then what the device's driver key holds. Only the device that the section names gets
 * the last two; others keep the defaults and their own MAC address. The order matters, because
 * flags from the scenario decide whether the driver key may change a region, and the HT record's
 * first word depends on the final wireless mode.
 */
#include "sim/driver/AdapterState.h"

#include <nlohmann/json.hpp>

#include "sim/devices/DriverKey.h"
#include "sim/devices/ScenarioValue.h"
#include "sim/driver/RegionChannels.h"
#include "sim/wlan/ServiceSettings.h"

namespace sim {

namespace {

// The current numbers serve as fallbacks, so a missing part of the version leaves its default in
// place.
void readVersion(const nlohmann::json& adapter, const char* key, std::uint8_t& major,
                 std::uint8_t& minor) {
  auto it = adapter.find(key);
  if (it == adapter.end() || !it->is_object()) return;
  major = static_cast<std::uint8_t>(ScenarioInteger(*it, "major", major));
  minor = static_cast<std::uint8_t>(ScenarioInteger(*it, "minor", minor));
}

template <class Value>
void readTable(const nlohmann::json& adapter, const char* key, std::map<std::uint32_t, Value>& out) {
  auto it = adapter.find(key);
  if (it == adapter.end() || !it->is_object()) return;
  for (const auto& [offset, value] : it->items()) {
    // JSON object keys are texts, so the offset is wrapped as a JSON string to get the same
    // parsing as a value: "0x10" and "16" name the same entry.
    auto o = ScenarioInteger(nlohmann::json(offset));
    auto v = ScenarioInteger(value);
    // A pair with an unreadable or negative offset or an unreadable value is skipped, and the rest
    // of the table still loads. Values are cut to the width of Value.
    if (o && v && *o >= 0) out[static_cast<std::uint32_t>(*o)] = static_cast<Value>(*v);
  }
}

void readMac(const std::string& text, std::array<std::uint8_t, 6>& mac) {
  // Text that is not a full address leaves mac untouched, so a malformed "mac" in the adapter
  // section keeps the device's own.
  if (auto bytes = ScenarioMac(text)) std::copy(bytes->begin(), bytes->end(), mac.begin());
}

// Settings the driver keeps in its key win over the scenario's factory defaults, so what the
// program (or an earlier run of the driver) stored comes back after a restart.
void applyDriverKey(const NetDevice& device, AdapterState& s) {
  DriverKey key(device);
  // Here and below, a missing, unreadable or negative number leaves the scenario's value standing.
  if (auto v = key.number("WirelessMode"); v && *v >= 0) s.wirelessMode = static_cast<std::uint32_t>(*v);
  if (auto v = key.number("OpMode"); v && *v >= 0) s.operatingMode = static_cast<std::uint32_t>(*v);
  // A region marked as fixed is not taken from the driver key.
  if (!s.region24Fixed) {
    // Only the low seven bits are the region, so a stored 0x85 gives 5. The eighth bit cannot set
    // the fixed flag from here.
    if (auto v = key.number("CountryRegion"); v && *v >= 0) s.region24 = static_cast<std::uint8_t>(*v & 0x7F);
  }
  if (!s.region5Fixed) {
    if (auto v = key.number("CountryRegionABand"); v && *v >= 0) s.region5 = static_cast<std::uint8_t>(*v & 0x7F);
  }
  // The five slots of txConfig take their values in this order, the same positions the scenario's
  // "txConfig" array fills.
  if (auto v = key.number("TXBurst"); v && *v >= 0) s.txConfig[0] = static_cast<std::uint32_t>(*v);
  if (auto v = key.number("TurboRate"); v && *v >= 0) s.txConfig[1] = static_cast<std::uint32_t>(*v);
  if (auto v = key.number("BGProtection"); v && *v >= 0) s.txConfig[2] = static_cast<std::uint32_t>(*v);
  if (auto v = key.number("ShortSlot"); v && *v >= 0) s.txConfig[3] = static_cast<std::uint32_t>(*v);
  if (auto v = key.number("AdhocOfdm"); v && *v >= 0) s.txConfig[4] = static_cast<std::uint32_t>(*v);
  if (auto v = key.number("BACapability"); v && *v >= 0) {
    s.blockAck.capability = BlockAckState::unpackCapability(static_cast<std::uint32_t>(*v));
  }
  // A switch, so unlike the numbers above a negative value is accepted and means on.
  if (auto v = key.number("WMMCapable"); v) s.wmm.wmmOn = *v != 0;
  if (auto v = key.number("DLSCapable"); v) s.wmm.directLinkOn = *v != 0;
  // The APSD word from its five values: bit 0 power save, bits 1-4 the access categories.
  const char* apsdValues[] = {"APSDCapable", "APSDAC_BE", "APSDAC_BK", "APSDAC_VI", "APSDAC_VO"};
  for (std::uint32_t bit = 0; bit < std::size(apsdValues); ++bit) {
    if (auto v = key.number(apsdValues[bit]); v) {
      // A value that is missing leaves its bit alone. With apsd at 0x01, an APSDAC_VI of "1" sets
      // bit 3 and gives 0x09.
      s.wmm.apsd = *v != 0 ? (s.wmm.apsd | (1u << bit)) : (s.wmm.apsd & ~(1u << bit));
    }
  }
}

}  // namespace

std::uint32_t AdapterState::countryRegionWord() const {
  // The 2.4 GHz region fills the low byte and the 5 GHz region the next, each with its top bit as
  // the fixed flag. Regions 5 and 7 with only the first fixed give 0x0785.
  std::uint32_t word = (region24 & 0x7Fu) | (static_cast<std::uint32_t>(region5 & 0x7Fu) << 8);
  if (region24Fixed) word |= 0x80u;
  if (region5Fixed) word |= 0x8000u;
  return word;
}

std::set<int> AdapterState::channels() const {
  // Worked out anew on each call, so a changed mode or region shows at the driver's next retune.
  return RegionChannels::allowed(family, wirelessMode, region24, region5, phyTypes);
}

AdapterState AdapterState::fromScenario(const nlohmann::json& adapter, const nlohmann::json& world,
                                        const NetDevice& device) {
  AdapterState s;
  readMac(device.mac, s.mac);
  // value() throws on JSON that is not an object, so the type is tested first.
  bool mine = adapter.is_object() && adapter.value("device", std::string()) == device.id;
  if (!mine) return s;

  s.wireless = true;
  s.family = static_cast<int>(ScenarioInteger(adapter, "family", 8));
  // Overrides the address read from the device entry above.
  if (auto it = adapter.find("mac"); it != adapter.end() && it->is_string()) readMac(it->get<std::string>(), s.mac);
  s.driverVersion = static_cast<std::uint16_t>(ScenarioInteger(adapter, "driverVersion", s.driverVersion));
  readVersion(adapter, "eepromVersion", s.eepromMajor, s.eepromMinor);
  readVersion(adapter, "firmwareVersion", s.firmwareMajor, s.firmwareMinor);
  s.operatingMode = static_cast<std::uint32_t>(ScenarioInteger(adapter, "operatingMode", 0));
  s.wirelessMode = static_cast<std::uint32_t>(ScenarioInteger(adapter, "wirelessMode", 9));
  s.phyTypes = ServiceSettings::read(world, adapter).of(device.id).phyTypes;
  if (auto it = adapter.find("countryRegion"); it != adapter.end() && it->is_object()) {
    // Masked to seven bits like the driver key's value; the fixed flags have keys of their own.
    s.region24 = static_cast<std::uint8_t>(ScenarioInteger(*it, "band24", 0) & 0x7F);
    s.region5 = static_cast<std::uint8_t>(ScenarioInteger(*it, "band5", 0) & 0x7F);
    s.region24Fixed = ScenarioInteger(*it, "fixed24", 0) != 0;
    s.region5Fixed = ScenarioInteger(*it, "fixed5", 0) != 0;
  }
  // Defaults to 1, which the driver treats as down, since only 0 counts as up.
  s.linkState = static_cast<std::uint32_t>(ScenarioInteger(adapter, "linkState", 1));
  s.trafficCountedMs = ScenarioInteger(adapter, "trafficCountedMs", 0);
  if (auto it = adapter.find("antennas"); it != adapter.end() && it->is_array()) {
    for (const auto& antenna : *it) {
      // Adds one entry per antenna even when its "rssi" is missing, so positions still match the
      // scenario's list.
      s.rssi.push_back(static_cast<std::int32_t>(ScenarioInteger(antenna, "rssi", -90)));
    }
  }
  if (auto it = adapter.find("htPhyMode"); it != adapter.end() && it->is_object()) {
    // An "htPhyMode" object replaces the default record: keys it omits take the fallbacks below,
    // not the defaults of AdapterState.
    s.htPhyMode = {};
    const nlohmann::json& h = *it;
    auto byte = [&](const char* key, std::int64_t fallback) {
      return static_cast<std::uint8_t>(ScenarioInteger(h, key, fallback));
    };
    std::uint32_t mode = s.wirelessMode;
    // The mode is split lowest byte first. These four bytes are written again at the end, once the
    // driver key has been read.
    for (int i = 0; i < 4; ++i) s.htPhyMode[i] = static_cast<std::uint8_t>(mode >> (8 * i));
    s.htPhyMode[4] = byte("transmitMode", 2);
    s.htPhyMode[5] = byte("htMode", 0);
    s.htPhyMode[6] = byte("reserved6", 0);
    s.htPhyMode[7] = byte("mcs", 33);
    s.htPhyMode[8] = byte("bandwidth", 1);
    s.htPhyMode[9] = byte("stbc", 1);
    s.htPhyMode[10] = byte("guardInterval", 1);
    s.htPhyMode[11] = byte("reserved11", 0);
  }
  if (auto it = adapter.find("txConfig"); it != adapter.end() && it->is_array()) {
    // Stops at the shorter of the two, so an array of two leaves the later slots as they were. An
    // element that is no number becomes 0 rather than keeping its default.
    for (std::size_t i = 0; i < s.txConfig.size() && i < it->size(); ++i) {
      s.txConfig[i] = static_cast<std::uint32_t>(ScenarioInteger((*it)[i]).value_or(0));
    }
  }
  readTable(adapter, "eeprom", s.eeprom);
  readTable(adapter, "macRegisters", s.macRegisters);
  readTable(adapter, "bbpRegisters", s.bbpRegisters);
  if (auto it = adapter.find("blockAck"); it != adapter.end()) s.blockAck.readScenario(*it);
  s.wmm.readScenario(adapter);
  if (auto it = adapter.find("wps"); it != adapter.end() && it->is_object()) {
    s.wps.setReportsEmptyRounds(it->value("reportsEmptyRounds", false));
  }

  // Needs the fixed flags set above and may replace wirelessMode: a scenario mode of 9 with a
  // stored "5" ends with 5 0 0 0 in the HT record's first four bytes.
  applyDriverKey(device, s);
  // The HT record's first word follows the wireless mode the driver runs in.
  for (int i = 0; i < 4; ++i) s.htPhyMode[i] = static_cast<std::uint8_t>(s.wirelessMode >> (8 * i));
  return s;
}

}  // namespace sim
