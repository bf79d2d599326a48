/*
 * Encodes driver parameters as registry values and decodes them again as text or numbers. Seeding
 * works inside the caller's transaction, while text, number and setText go directly to the
 * registry store.
 */
#include "sim/devices/DriverKey.h"

#include <cerrno>
#include <cstdlib>

namespace sim {

namespace {
constexpr const char* kHklm = "HKLM";
}

RegistryValue DriverKeyText(std::string name, std::string_view text) {
  RegistryValue v;
  v.name = std::move(name);
  v.type = kRegSzType;
  v.data.assign(text.begin(), text.end());
  v.data.push_back(0);
  return v;
}

RegistryValue DriverKeyDword(std::string name, std::uint32_t value) {
  RegistryValue v;
  v.name = std::move(name);
  v.type = kRegDwordType;
  // Lowest byte first, the order number() reads: 12345 (0x3039) is stored as 39 30 00 00.
  for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return v;
}

void DriverKey::seed(const NetDevice& device, RegistryTransaction& store) {
  const std::string path = device.driverKeyPath();
  // If the key cannot be created, nothing is seeded for this device.
  if (!store.createKey(kHklm, path)) return;
  auto putMissing = [&](const RegistryValue& value) {
    if (!store.getValue(kHklm, path, value.name)) store.setValue(kHklm, path, value);
  };
  if (!device.netCfgInstanceId.empty()) {
    putMissing(DriverKeyText("NetCfgInstanceId", device.netCfgInstanceId));
  }
  putMissing(DriverKeyText("DriverDesc", device.deviceDescription));
  if (!device.hardwareIds.empty()) {
    // The ids run from most to least specific, so the last is the most general one.
    putMissing(DriverKeyText("MatchingDeviceId", device.hardwareIds.back()));
  }
  for (const RegistryValue& value : device.driverParameters) putMissing(value);
}

std::optional<std::string> DriverKey::text(std::string_view name) const {
  auto value = RegistryStore::get().getValue(kHklm, path_, name);
  if (!value || value->type != kRegSzType) return std::nullopt;
  // Trailing zeros are stripped below, however many there are, so data stored without a terminator
  // reads the same.
  std::string out(value->data.begin(), value->data.end());
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::optional<std::int64_t> DriverKey::number(std::string_view name) const {
  auto value = RegistryStore::get().getValue(kHklm, path_, name);
  if (!value) return std::nullopt;
  if (value->type == kRegDwordType) {
    if (value->data.size() < 4) return std::nullopt;
    std::uint32_t v = 0;
    // The cast comes before the shift because a byte promotes to signed int, and the top byte
    // could reach its sign bit.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(value->data[i]) << (8 * i);
    return v;
  }
  // text() refuses types other than REG_SZ, so binary data ends as nullopt.
  auto t = text(name);
  if (!t || t->empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t->c_str(), &end, 10);
  // The whole text must be a number that fits: "9" gives 9, "9x" gives nullopt. Overflow shows
  // only in errno, hence the reset above.
  if (errno != 0 || end == t->c_str() || *end != '\0') return std::nullopt;
  return v;
}

bool DriverKey::setText(std::string_view name, std::string_view value) const {
  return RegistryStore::get().setValue(kHklm, path_, DriverKeyText(std::string(name), value));
}

}  // namespace sim
