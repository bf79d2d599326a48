// Reading the machine's registry from a test, through the program's own API.
#pragma once

#include <optional>
#include <string>

namespace testsupport {

// The default machine's adapter driver key under HKEY_LOCAL_MACHINE.
inline constexpr const char* kAdapterDriverKey =
    "System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\0007";

// A value of a key under HKEY_LOCAL_MACHINE as text (up to 255 bytes); nothing when the key
// or the value is missing.
std::optional<std::string> TextValue(const char* path, const char* name);

}  // namespace testsupport
