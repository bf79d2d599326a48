// Copies into the caller's buffer by the platform's rules for the profile functions.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat {

class ProfileBuffer {
 public:
  // A string cut to nSize - 1 characters and terminated; returns the characters copied.
  static DWORD copyString(std::string_view text, LPSTR buffer, DWORD nSize, bool* truncated);
  // NUL-terminated entries and a closing NUL. When they do not all fit, only whole entries
  // are copied and the result is nSize - 2.
  static DWORD copyList(const std::vector<std::string_view>& items, LPSTR buffer, DWORD nSize,
                        bool* truncated);
};

}  // namespace plat
