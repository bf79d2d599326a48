// The 256-bit key data protection uses for one user (or for the machine): random, created on
// first use in the machine root's "keys" folder with mode 0600, and never replaced once there,
// so that every blob protected under it stays readable. Creating a key leaves a record of it
// ("<key file>.issued", with a check of the key); a key that is missing while its record is
// there is not made again, and a key that is not the one the record was made for is refused.
// Problems (a missing key that was issued, a damaged key, a key file other users may open)
// are reported on stderr, once per problem and process.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

class ProtectionKey {
 public:
  static constexpr std::size_t kSize = 32;
  using Bytes = std::array<BYTE, kSize>;

  // The key of `owner` ("user:<name>" or "machine"), created when missing and never issued.
  // nullopt when it can be neither read nor created, the file holds something else than a
  // key, or it was issued and is gone. A key file other users may open is used, and reported.
  static std::optional<Bytes> load(const std::string& owner);
  // The last problem reported, as its stderr line; empty when none.
  static std::string lastProblem();

  // The file name a key owner is kept under: letters, digits, '-' and '_' pass, anything
  // else is escaped, so no owner name can reach outside the keys folder.
  static std::string fileName(const std::string& owner);
};
