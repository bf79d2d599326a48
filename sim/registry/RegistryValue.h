// A registry value and the facts about a key, as the store keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct RegistryValue {
  std::string name;
  std::uint32_t type = 0;           // REG_SZ, REG_DWORD, ... as the platform numbers them
  std::vector<std::uint8_t> data;   // exactly the bytes written
};

// Facts about one key that the platform's key-information and enumeration calls report.
struct RegistryKeyInfo {
  std::int64_t id = 0;              // changes when the key is deleted and made again; 0 for a
                                    // key a transaction made and has not committed yet
  std::string name;                 // last component, as first created ("" for a hive root)
  std::int64_t lastWriteUnixMs = 0; // creation, or the last value set or deleted
};

}  // namespace sim
