/*
 * Reads integers and MAC addresses from scenario values; input that does not fit gives nullopt or
 * the caller's fallback, not a partial result.
 */
#include "sim/devices/ScenarioValue.h"

#include "sim/core/ScenarioSchema.h"

namespace sim {

std::optional<std::int64_t> ScenarioInteger(const nlohmann::json& value) {
  // Lets flags be written as true or false where callers compare the integer with 0.
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  return ScenarioSchema::integer(value, true);
}

std::int64_t ScenarioInteger(const nlohmann::json& obj, const char* key, std::int64_t fallback) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  return ScenarioInteger(*it).value_or(fallback);
}

std::optional<std::vector<std::uint8_t>> ScenarioMac(const std::string& text) {
  std::vector<std::uint8_t> out;
  std::size_t i = 0;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (out.size() < 6) {
    // Two characters must remain before both are read.
    if (i + 2 > text.size()) return std::nullopt;
    int hi = hex(text[i]), lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    i += 2;
    // A separator is required between bytes but not after the sixth, so a full address ends at 17
    // characters and anything longer fails the final length test.
    if (out.size() < 6) {
      if (i >= text.size() || (text[i] != '-' && text[i] != ':')) return std::nullopt;
      ++i;
    }
  }
  if (i != text.size()) return std::nullopt;
  return out;
}

}  // namespace sim
