// What every installed machine's registry holds before any program runs: the keys and values
// that the program and the simulated devices expect to find (the Run key, Winlogon, the TCP/IP
// parameters, the network class, the user's "Volatile Environment"). The store lays a hive's
// seed down in the transaction that creates the hive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sim/registry/RegistryStore.h"

namespace sim {

struct RegistrySeedKey {
  std::string path;                     // relative to the hive root
  std::vector<RegistryValue> values;
};

// The seed of a hive ("HKLM" or "HKCU:<user>"); empty for any other hive.
std::vector<RegistrySeedKey> RegistrySeed(std::string_view hive);

// REG_SZ data as the platform's own writers store it: the text and its terminating zero.
RegistryValue SeedText(std::string name, std::string_view text);
RegistryValue SeedDword(std::string name, std::uint32_t value);

}  // namespace sim
