// The 256-bit key data protection uses for one user (or for the machine): random, created on
// first use in the machine root's "keys" folder with mode 0600, and never replaced once there,
// so that every blob protected under it stays readable.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

class ProtectionKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Bytes = std::array<BYTE, kSize>;

  // The key of `owner` ("user:<name>" or "machine"), created when missing. nullopt when it can
  // be neither read nor created, or the file holds something else than a key.
  static std::optional<Bytes> load(const std::string& owner);

  // The file name a key owner is kept under: letters, digits, '-' and '_' pass, anything
  // else is escaped, so no owner name can reach outside the keys folder.
  static std::string fileName(const std::string& owner);
};
