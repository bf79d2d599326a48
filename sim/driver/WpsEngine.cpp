#include "sim/driver/WpsEngine.h"

#include <algorithm>

#include "sim/driver/WpsCredentialRecord.h"
#include "sim/world/World.h"

namespace sim {

namespace {

bool inPushButtonMode(const AccessPoint& ap) { return !ap.adhoc && ap.wps && ap.wps->inPushButtonMode(); }

Millis totalOf(const std::vector<WpsEngine::Step>& steps) {
  Millis total = 0;
  for (const WpsEngine::Step& s : steps) total += s.durationMs;
  return total;
}

// The steps up to and including the first one with code last.
std::vector<WpsEngine::Step> stepsUpTo(const std::vector<WpsEngine::Step>& steps, std::uint32_t last) {
  std::vector<WpsEngine::Step> out;
  for (const WpsEngine::Step& s : steps) {
    out.push_back(s);
    if (s.code == last) break;
  }
  return out;
}

}  // namespace

const std::vector<WpsEngine::Step>& WpsEngine::enrolleeSteps() {
  // Association, the EAP identity exchange, then the registration messages as an enrollee
  // sends and receives them.
  static const std::vector<Step> steps = {
      {3, 400},  {4, 300},  {5, 100},  {6, 100},  {17, 100}, {18, 200}, {19, 200},
      {21, 200}, {22, 200}, {23, 200}, {24, 200}, {25, 200}, {26, 200}, {27, 200},
  };
  return steps;
}

const std::vector<WpsEngine::Step>& WpsEngine::registrarSteps() {
  // The same association and identity exchange, then the messages a registrar receives and
  // sends.
  static const std::vector<Step> steps = {
      {3, 400},  {4, 300},  {5, 100},  {6, 100},  {17, 100}, {34, 200}, {35, 200},
      {37, 200}, {38, 200}, {39, 200}, {40, 200}, {41, 200}, {42, 200}, {43, 200},
  };
  return steps;
}

void WpsEngine::start(const Run& run, Millis now) {
  run_ = run;
  phase_ = Phase::Scanning;
  startedAt_ = now;
  nextRoundEnd_ = now + kScanRoundMs;
  exchangeFrom_ = 0;
  failure_ = 0;
  outcome_ = Outcome::Configured;
  peer_ = {};
  pending_.clear();
  credentials_.clear();
  emptyRoundSeen_ = false;
}

std::vector<WpsEngine::Step> WpsEngine::plannedSteps() const {
  const bool registrar = run_.role == Role::Registrar;
  const std::vector<Step>& all = registrar ? registrarSteps() : enrolleeSteps();
  switch (outcome_) {
    case Outcome::Configured: return all;
    // The registrar proves its PIN in M4 (the enrollee checks it), the enrollee its PIN in M5.
    case Outcome::PinMismatch: return stepsUpTo(all, registrar ? 39 : 22);
    case Outcome::WrongNonce: return stepsUpTo(all, 22);
    case Outcome::NoPin: {
      std::vector<Step> steps = stepsUpTo(all, 18);
      steps.push_back({kStatusReceivedM2D, 200});
      return steps;
    }
  }
  return all;
}

void WpsEngine::choosePeer(Millis now, const std::vector<AccessPoint>& inRange) {
  std::vector<const AccessPoint*> found;
  for (const AccessPoint& ap : inRange) {
    if (run_.pin ? (ap.wps && !ap.adhoc && run_.target && ap.bssid == *run_.target) : inPushButtonMode(ap)) {
      found.push_back(&ap);
    }
  }
  // The world as it is now is taken to have held since the driver was last asked, so the
  // decision falls on the first scan round that ended since then.
  const Millis decidedAt = nextRoundEnd_;
  const Millis walkEnd = startedAt_ + kWalkTimeMs;
  if (found.size() == 1) {
    const AccessPoint& ap = *found.front();
    peer_ = ap.bssid;
    if (run_.pin) {
      const std::string& expected = run_.role == Role::Registrar ? ap.wps->labelPin : ap.wps->registrarPin;
      if (run_.role == Role::Enrollee && expected.empty()) {
        outcome_ = Outcome::NoPin;
      } else if (run_.role == Role::Enrollee && ap.wps->wrongNonce) {
        outcome_ = Outcome::WrongNonce;
      } else {
        outcome_ = expected == run_.pinCode ? Outcome::Configured : Outcome::PinMismatch;
      }
    }
    if (run_.role == Role::Enrollee) pending_ = WpsCredentialRecord::handedOutBy(ap);
    exchangeFrom_ = decidedAt;
    phase_ = Phase::Exchanging;
  } else if (found.size() > 1) {
    // Two registrars in push-button mode: the enrollee cannot tell which one the user meant.
    failure_ = kStatusSessionOverlap;
    phase_ = Phase::Failed;
  } else if (now >= walkEnd) {
    failure_ = run_.pin ? kStatusTimeout : kStatusNoPushButtonAp;
    phase_ = Phase::Failed;
  } else {
    emptyRoundSeen_ = !run_.pin;
    nextRoundEnd_ = startedAt_ + ((now - startedAt_) / kScanRoundMs + 1) * kScanRoundMs;
  }
}

void WpsEngine::finishExchange() {
  if (run_.role == Role::Enrollee) {
    credentials_ = std::move(pending_);
    pending_.clear();
  } else if (registrarCredential_) {
    ApWpsCredential handed = *registrarCredential_;
    handed.mac = peer_;
    World::get().adoptWpsCredential(peer_, handed);
    credentials_ = {handed};
  }
  phase_ = Phase::Configured;
}

void WpsEngine::advance(Millis now, const std::vector<AccessPoint>& inRange) {
  if (phase_ == Phase::Scanning && now >= nextRoundEnd_) choosePeer(now, inRange);
  if (phase_ != Phase::Exchanging || now - exchangeFrom_ < totalOf(plannedSteps())) return;
  switch (outcome_) {
    case Outcome::Configured: finishExchange(); break;
    case Outcome::PinMismatch:
      failure_ = run_.role == Role::Registrar ? kStatusEapFailed : kStatusPinMismatch;
      phase_ = Phase::Failed;
      break;
    case Outcome::WrongNonce:
      failure_ = kStatusWrongNonce;
      phase_ = Phase::Failed;
      break;
    case Outcome::NoPin:
      // The registrar keeps answering M2D until someone enters the PIN or the walk time ends.
      if (now >= startedAt_ + kWalkTimeMs) {
        failure_ = kStatusTimeout;
        phase_ = Phase::Failed;
      }
      break;
  }
}

std::uint32_t WpsEngine::statusWord(Millis now, const std::vector<AccessPoint>& inRange) {
  advance(now, inRange);
  const std::uint32_t runBit = run_.pin && phase_ != Phase::Idle ? kPinRunBit : 0;
  switch (phase_) {
    case Phase::Idle: return kStatusNotUsed;
    case Phase::Scanning:
      return runBit | (reportsEmptyRounds_ && emptyRoundSeen_ ? kStatusNoPushButtonAp : kStatusScanning);
    case Phase::Configured: return runBit | kStatusConfigured;
    case Phase::Failed: return runBit | failure_;
    case Phase::Exchanging: break;
  }
  const std::vector<Step> steps = plannedSteps();
  Millis elapsed = now - exchangeFrom_;
  for (const Step& s : steps) {
    if (elapsed < s.durationMs) return runBit | s.code;
    elapsed -= s.durationMs;
  }
  return runBit | steps.back().code;
}

const std::vector<ApWpsCredential>& WpsEngine::credentials(Millis now, const std::vector<AccessPoint>& inRange) {
  advance(now, inRange);
  return credentials_;
}

}  // namespace sim
