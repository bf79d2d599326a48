// The adapter's Wi-Fi Protected Setup engine: a run by push button or by PIN, with the adapter
// as enrollee (it obtains the credentials of an access point's registrar) or as registrar (it
// hands its own credential to an access point, which adopts it).
//
// A push-button run scans for a peer in push-button mode for the walk time; exactly one found
// runs the exchange (association, EAP, M1..M8), two or more is a session overlap, none until
// the walk time ends fails the run. A PIN run goes to the access point the program named: as
// enrollee the AP's registrar must hold the adapter's PIN (none yet: M2D until the walk time
// ends; another one: the R-Hash check fails after M4); as registrar the PIN must be the AP's
// label PIN (another one: the exchange fails at M5). A faulty registrar's wrong nonce ends an
// enrollee's run after M4.
//
// The run moves on virtual time and is looked at when the driver is asked for its status or
// its credentials: the access points in range then are taken to have been so since the last
// time it was asked, which is exact enough for a program that asks every 200 ms.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sim/core/Clock.h"
#include "sim/world/AccessPoint.h"

namespace sim {

class WpsEngine {
 public:
  // Status codes of the status word (bits 0-27; bit 28 is set for a PIN run).
  static constexpr std::uint32_t kStatusNotUsed = 0;
  static constexpr std::uint32_t kStatusScanning = 2;
  static constexpr std::uint32_t kStatusConfigured = 15;
  static constexpr std::uint32_t kStatusReceivedM2D = 20;
  static constexpr std::uint32_t kStatusSessionOverlap = 0x101;
  static constexpr std::uint32_t kStatusNoPushButtonAp = 0x102;
  static constexpr std::uint32_t kStatusWrongNonce = 0x104;
  static constexpr std::uint32_t kStatusPinMismatch = 0x106;
  static constexpr std::uint32_t kStatusEapFailed = 0x204;
  static constexpr std::uint32_t kStatusTimeout = 0x205;
  static constexpr std::uint32_t kPinRunBit = 0x10000000;

  static constexpr Millis kScanRoundMs = 2000;
  static constexpr Millis kWalkTimeMs = 120000;

  enum class Role { Enrollee = 1, Registrar = 2 };

  // One step of an exchange, after the peer has been chosen.
  struct Step {
    std::uint32_t code;
    Millis durationMs;
  };
  static const std::vector<Step>& enrolleeSteps();
  static const std::vector<Step>& registrarSteps();

  struct Run {
    bool pin = false;
    Role role = Role::Enrollee;
    std::string pinCode;              // eight digits, PIN runs
    std::optional<MacAddress> target; // the AP a PIN run goes to
  };

  // A new run starts at now, whatever the previous one did.
  void start(const Run& run, Millis now);
  // A push on the adapter's button: a push-button run as enrollee.
  void startPushButton(Millis now) { start(Run{}, now); }
  // The credential a run as registrar hands out (the first of the table the program set).
  void setRegistrarCredential(std::optional<ApWpsCredential> credential) { registrarCredential_ = std::move(credential); }

  // Some drivers report "no access point in push-button mode" after every scan round that
  // found none, while the run goes on scanning for the rest of the walk time.
  void setReportsEmptyRounds(bool reports) { reportsEmptyRounds_ = reports; }

  // The status word at now.
  std::uint32_t statusWord(Millis now, const std::vector<AccessPoint>& inRange);
  // The credentials the run obtained (enrollee) or handed out (registrar): empty until the
  // run is configured.
  const std::vector<ApWpsCredential>& credentials(Millis now, const std::vector<AccessPoint>& inRange);

 private:
  enum class Phase { Idle, Scanning, Exchanging, Configured, Failed };
  // How the exchange with the chosen peer ends.
  enum class Outcome { Configured, PinMismatch, NoPin, WrongNonce };
  void advance(Millis now, const std::vector<AccessPoint>& inRange);
  void choosePeer(Millis now, const std::vector<AccessPoint>& inRange);
  void finishExchange();
  // The steps of the exchange as it will run, up to where it stops.
  std::vector<Step> plannedSteps() const;

  Run run_;
  Phase phase_ = Phase::Idle;
  Millis startedAt_ = 0;
  Millis nextRoundEnd_ = 0;
  Millis exchangeFrom_ = 0;
  std::uint32_t failure_ = 0;
  Outcome outcome_ = Outcome::Configured;
  MacAddress peer_{};
  std::vector<ApWpsCredential> pending_;  // from the chosen registrar, handed out when done
  std::vector<ApWpsCredential> credentials_;
  std::optional<ApWpsCredential> registrarCredential_;
  bool reportsEmptyRounds_ = false;
  bool emptyRoundSeen_ = false;  // a push-button round of this run found no peer
};

}  // namespace sim
