// GUIDs in their registry spelling "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace plat {

std::optional<GUID> ParseGuid(std::string_view text);
// Upper-case hexadecimal, braces included.
std::string FormatGuid(const GUID& guid);

}  // namespace plat
