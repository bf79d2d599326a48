#include "sim/driver/WpsEngine.h"

#include <algorithm>

#include "sim/driver/WpsCredentialRecord.h"

namespace sim {

namespace {

bool offersPushButton(const AccessPoint& ap) {
  return !ap.adhoc && ap.wps && ap.wps->inPushButtonMode();
}

}  // namespace

const std::vector<WpsEngine::Step>& WpsEngine::exchangeSteps() {
  // Association, the EAP identity exchange, then the registration messages as an enrollee
  // sends and receives them.
  static const std::vector<Step> steps = {
      {3, 400},  {4, 300},  {5, 100},  {6, 100},  {17, 100}, {18, 200}, {19, 200},
      {21, 200}, {22, 200}, {23, 200}, {24, 200}, {25, 200}, {26, 200}, {27, 200},
  };
  return steps;
}

void WpsEngine::startPushButton(Millis now) {
  phase_ = Phase::Scanning;
  startedAt_ = now;
  nextRoundEnd_ = now + kScanRoundMs;
  exchangeFrom_ = 0;
  failure_ = 0;
  pending_.clear();
  credentials_.clear();
}

void WpsEngine::chooseRegistrar(Millis now, const std::vector<AccessPoint>& inRange) {
  std::vector<const AccessPoint*> found;
  for (const AccessPoint& ap : inRange) {
    if (offersPushButton(ap)) found.push_back(&ap);
  }
  // The world as it is now is taken to have held since the driver was last asked, so the
  // decision falls on the first scan round that ended since then.
  const Millis decidedAt = nextRoundEnd_;
  const Millis walkEnd = startedAt_ + kWalkTimeMs;
  if (found.size() == 1) {
    pending_ = WpsCredentialRecord::handedOutBy(*found.front());
    exchangeFrom_ = decidedAt;
    phase_ = Phase::Exchanging;
  } else if (found.size() > 1) {
    // Two registrars in push-button mode: the enrollee cannot tell which one the user meant.
    failure_ = kStatusSessionOverlap;
    phase_ = Phase::Failed;
  } else if (now >= walkEnd) {
    failure_ = kStatusNoPushButtonAp;
    phase_ = Phase::Failed;
  } else {
    nextRoundEnd_ = startedAt_ + ((now - startedAt_) / kScanRoundMs + 1) * kScanRoundMs;
  }
}

void WpsEngine::advance(Millis now, const std::vector<AccessPoint>& inRange) {
  if (phase_ == Phase::Scanning && now >= nextRoundEnd_) chooseRegistrar(now, inRange);
  if (phase_ == Phase::Exchanging) {
    Millis total = 0;
    for (const Step& s : exchangeSteps()) total += s.durationMs;
    if (now - exchangeFrom_ >= total) {
      credentials_ = std::move(pending_);
      pending_.clear();
      phase_ = Phase::Configured;
    }
  }
}

std::uint32_t WpsEngine::statusWord(Millis now, const std::vector<AccessPoint>& inRange) {
  advance(now, inRange);
  switch (phase_) {
    case Phase::Idle: return kStatusNotUsed;
    case Phase::Scanning: return kStatusScanning;
    case Phase::Configured: return kStatusConfigured;
    case Phase::Failed: return failure_;
    case Phase::Exchanging: break;
  }
  Millis elapsed = now - exchangeFrom_;
  for (const Step& s : exchangeSteps()) {
    if (elapsed < s.durationMs) return s.code;
    elapsed -= s.durationMs;
  }
  return kStatusConfigured;
}

const std::vector<ApWpsCredential>& WpsEngine::credentials(Millis now, const std::vector<AccessPoint>& inRange) {
  advance(now, inRange);
  return credentials_;
}

}  // namespace sim
