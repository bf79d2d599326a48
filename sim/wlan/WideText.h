// UTF-8 text of the scenario to the service's wide text and back.
#pragma once

#include <string>
#include <string_view>

namespace sim {

class WideText {
 public:
  // Malformed sequences become U+FFFD.
  static std::wstring fromUtf8(std::string_view s);
  static std::string toUtf8(std::wstring_view w);
};

}  // namespace sim
