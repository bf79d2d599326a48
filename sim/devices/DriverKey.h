// A device's driver key under HKLM ("...\Control\Class\{class guid}\NNNN"): what the device
// installer left there ("NetCfgInstanceId", "DriverDesc") and the driver's own parameters,
// which both the driver and the program read and write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/devices/NetDevice.h"
#include "sim/registry/RegistryTransaction.h"

namespace sim {

inline constexpr std::uint32_t kRegSzType = 1;
inline constexpr std::uint32_t kRegBinaryType = 3;
inline constexpr std::uint32_t kRegDwordType = 4;

class DriverKey {
 public:
  explicit DriverKey(std::string path) : path_(std::move(path)) {}
  explicit DriverKey(const NetDevice& device) : path_(device.driverKeyPath()) {}

  // Creates the key and writes the installer's values and the device's parameters that are
  // missing; values already there (written by the program or the driver) are kept, so
  // settings survive a rebuilt machine. Into the given transaction: the caller commits the
  // seed of every device at once, so a start killed half way leaves all of it or none.
  static void seed(const NetDevice& device, RegistryTransaction& into);

  const std::string& path() const { return path_; }
  // A REG_SZ value without its terminator; nullopt when missing or not text.
  std::optional<std::string> text(std::string_view name) const;
  // A REG_SZ holding a decimal number (as the driver's parameters are kept), or a REG_DWORD.
  std::optional<std::int64_t> number(std::string_view name) const;
  bool setText(std::string_view name, std::string_view value) const;

 private:
  std::string path_;
};

// REG_SZ data as the platform's writers store it: the text and its terminating zero.
RegistryValue DriverKeyText(std::string name, std::string_view text);
RegistryValue DriverKeyDword(std::string name, std::uint32_t value);

}  // namespace sim
