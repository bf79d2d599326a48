// Reading numbers and byte strings out of scenario JSON, where people write hardware values
// as they appear in data sheets ("0x0200", "00-1A-2B-3C-4D-5E") as well as plain numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

// An integer from a JSON number or a decimal / "0x" hexadecimal text; nullopt otherwise.
std::optional<std::int64_t> ScenarioInteger(const nlohmann::json& value);
// The integer at obj[key], or fallback when it is missing or not a number.
std::int64_t ScenarioInteger(const nlohmann::json& obj, const char* key, std::int64_t fallback);
// A MAC address "00-1A-2B-3C-4D-5E" or "00:1A:...": exactly six bytes, else nullopt.
std::optional<std::vector<std::uint8_t>> ScenarioMac(const std::string& text);

}  // namespace sim
