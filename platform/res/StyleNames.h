// The symbols every resource script knows without a header: window, dialog and control style
// names and the standard dialog command ids. The values are the platform's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace res {

struct StyleName {
  std::string_view name;
  std::int64_t value;
};

std::span<const StyleName> BuiltinStyleNames();
std::optional<std::int64_t> FindBuiltinStyleName(std::string_view name);

}  // namespace res
