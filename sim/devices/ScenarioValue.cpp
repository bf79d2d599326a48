#include "sim/devices/ScenarioValue.h"

#include <cerrno>
#include <cstdlib>

namespace sim {

std::optional<std::int64_t> ScenarioInteger(const nlohmann::json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  // Only "0x" means hexadecimal: a leading zero is not octal here, as "010" in a data sheet's
  // table is ten.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, hex ? 16 : 10);
  if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
  return v;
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
    if (i + 2 > text.size()) return std::nullopt;
    int hi = hex(text[i]), lo = hex(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    i += 2;
    if (out.size() < 6) {
      if (i >= text.size() || (text[i] != '-' && text[i] != ':')) return std::nullopt;
      ++i;
    }
  }
  if (i != text.size()) return std::nullopt;
  return out;
}

}  // namespace sim
