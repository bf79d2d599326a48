// GUIDs as the machine writes them ("{6F3A9C12-4B7E-4D21-9A35-2C8E1F0B7D64}").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace sim {

class GuidText {
 public:
  // Upper-case, with braces.
  static std::string format(const GUID& g);
  // With or without braces, any case; nullopt when it is not a GUID.
  static std::optional<GUID> parse(std::string_view text);
};

}  // namespace sim
