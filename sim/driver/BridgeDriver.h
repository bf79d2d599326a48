// The bridging driver's control device, "\\.\<name>", when the scenario installs one:
//   "bridge": {"name": "PontBridge", "version": 2, "deleteOnClose": true}
// It answers two control codes: 0x80000000 reports its version (4 bytes out), 0x80000004
// takes a 4-byte setting. "deleteOnClose": false refuses an open that asks to delete the
// device on close (ERROR_INVALID_PARAMETER), as a device whose driver does not allow it.
// Every request is logged.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/core/Clock.h"

namespace sim {

struct BridgeRequest {
  Millis tick = 0;
  std::uint32_t code = 0;
  std::uint32_t input = 0;  // the first 4 input bytes, 0 when fewer came
};

class BridgeDriver {
 public:
  static constexpr std::uint32_t kQueryVersion = 0x80000000u;
  static constexpr std::uint32_t kSetBridging = 0x80000004u;

  static BridgeDriver& get();

  // Whether "\\.\" + name is the bridge's device (names compare without regard to case), and
  // whether it may be opened with the given delete-on-close wish; *error tells why not.
  bool opens(std::string_view name, bool deleteOnClose, std::uint32_t* error);
  // One control request; returns a platform error code.
  std::uint32_t control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                        std::uint32_t& returned);

  std::vector<BridgeRequest> log();
  std::uint32_t setting();

 private:
  BridgeDriver() = default;
  void refreshLocked();

  std::mutex mutex_;
  std::uint64_t generation_ = 0;
  bool loaded_ = false;
  bool present_ = false;
  std::string name_;
  std::uint32_t version_ = 1;
  bool deleteOnClose_ = true;
  std::uint32_t setting_ = 0;
  std::vector<BridgeRequest> log_;
};

}  // namespace sim
