// The adapter's Wi-Fi Protected Setup engine for a push-button run as enrollee: the run a push
// on the adapter's own button starts. The enrollee scans for a registrar in push-button mode
// for the walk time; exactly one found runs the exchange (association, EAP, M1..M8) and ends
// with the credentials that registrar hands out; two or more is a session overlap; none until
// the walk time ends fails the run.
//
// The run moves on virtual time and is looked at when the driver is asked for its status or
// its credentials: the access points in range then are taken to have been so since the last
// time it was asked, which is exact enough for a program that asks every 200 ms.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sim/core/Clock.h"
#include "sim/world/AccessPoint.h"

namespace sim {

class WpsEngine {
 public:
  // Status codes of the status word (bits 0-27; bit 28 is clear for a push-button run).
  static constexpr std::uint32_t kStatusNotUsed = 0;
  static constexpr std::uint32_t kStatusScanning = 2;
  static constexpr std::uint32_t kStatusConfigured = 15;
  static constexpr std::uint32_t kStatusSessionOverlap = 0x101;
  static constexpr std::uint32_t kStatusNoPushButtonAp = 0x102;

  static constexpr Millis kScanRoundMs = 2000;
  static constexpr Millis kWalkTimeMs = 120000;

  // One step of the exchange with the registrar, after the registrar has been chosen.
  struct Step {
    std::uint32_t code;
    Millis durationMs;
  };
  static const std::vector<Step>& exchangeSteps();

  // A push on the adapter's button: a new run starts at now, whatever the previous one did.
  void startPushButton(Millis now);

  // The status word at now.
  std::uint32_t statusWord(Millis now, const std::vector<AccessPoint>& inRange);
  // The credentials handed out by the registrar: empty until the run is configured.
  const std::vector<ApWpsCredential>& credentials(Millis now, const std::vector<AccessPoint>& inRange);

 private:
  enum class Phase { Idle, Scanning, Exchanging, Configured, Failed };
  void advance(Millis now, const std::vector<AccessPoint>& inRange);
  void chooseRegistrar(Millis now, const std::vector<AccessPoint>& inRange);

  Phase phase_ = Phase::Idle;
  Millis startedAt_ = 0;
  Millis nextRoundEnd_ = 0;
  Millis exchangeFrom_ = 0;
  std::uint32_t failure_ = 0;
  std::vector<ApWpsCredential> pending_;  // from the chosen registrar, handed out when done
  std::vector<ApWpsCredential> credentials_;
};

}  // namespace sim
