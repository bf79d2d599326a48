// WPS: the button, the run's status and credentials, and the program's start request.
#include <algorithm>
#include <set>
#include <vector>

#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/driver/OidHandlers.h"
#include "sim/driver/WpsCredentialRecord.h"
#include "sim/world/World.h"

namespace sim {

namespace {

// The run walks the access points the radio hears: those on the channels it tunes to.
std::vector<AccessPoint> Heard(const OidContext& ctx) {
  const std::set<int> channels = ctx.state.channels();
  std::vector<AccessPoint> out;
  for (const AccessPoint& ap : *World::get().inRangeNow()) {
    if (channels.count(ap.channel)) out.push_back(ap);
  }
  return out;
}

}  // namespace

// A push on the adapter's button is reported once: both the controller and the WPS page poll
// this OID, and a flag that stayed up would start a run on every poll.
std::uint32_t QueryWpsButton(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wpsButtonPushed ? 1u : 0u);
  ctx.state.wpsButtonPushed = false;
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryWpsStatus(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, ctx.state.wps.statusWord(Clock::get().tick(), Heard(ctx)));
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t QueryWpsCredentials(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WpsCredentialRecord::write(ctx.state.wps.credentials(Clock::get().tick(), Heard(ctx)), record);
  written = static_cast<std::uint32_t>(WpsCredentialRecord::kTableBytes);
  return ERROR_SUCCESS;
}

namespace {

constexpr std::uint32_t kMethodPushButton = 0x20000000;
constexpr std::uint32_t kMethodPin = 0x10000000;

std::uint32_t setFlag(std::uint32_t& field, std::span<const std::uint8_t> record) {
  const std::uint32_t value = ReadU32(record, 0);
  if (value > 1) return ERROR_INVALID_PARAMETER;
  field = value;
  return ERROR_SUCCESS;
}

}  // namespace

// The start request: method, PIN as eight ASCII digits, the AP's SSID record, BSSID and
// channel, and the role (1 enrollee, 2 registrar).
std::uint32_t SetWpsStart(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t method = ReadU32(record, 0);
  const std::uint8_t role = record[55];
  if ((method != kMethodPushButton && method != kMethodPin) || (role != 1 && role != 2)) return ERROR_INVALID_PARAMETER;
  WpsEngine::Run run;
  run.pin = method == kMethodPin;
  run.role = role == 2 ? WpsEngine::Role::Registrar : WpsEngine::Role::Enrollee;
  if (run.pin) {
    run.pinCode.assign(record.begin() + 4, record.begin() + 12);
    if (!std::all_of(run.pinCode.begin(), run.pinCode.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return ERROR_INVALID_PARAMETER;
    }
    MacAddress target{};
    std::copy_n(record.begin() + 48, 6, target.begin());
    run.target = target;
  }
  ctx.state.wps.start(run, Clock::get().tick());
  return ERROR_SUCCESS;
}

std::uint32_t SetWpsAssociateIe(OidContext& ctx, std::span<const std::uint8_t> record) {
  return setFlag(ctx.state.wpsAssociateIe, record);
}

std::uint32_t SetWpsProbeIe(OidContext& ctx, std::span<const std::uint8_t> record) {
  return setFlag(ctx.state.wpsProbeIe, record);
}

std::uint32_t SetWpsAutoSelect(OidContext& ctx, std::span<const std::uint8_t> record) {
  return setFlag(ctx.state.wpsAutoSelect, record);
}

// The credential table the program hands the driver: a registrar run gives out its first
// entry. Lengths beyond their fields are cut to them, as the driver reads them.
std::uint32_t SetWpsCredentialsToDriver(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t count = ReadU32(record, 0);
  if (count == 0) {
    ctx.state.wps.setRegistrarCredential(std::nullopt);
    return ERROR_SUCCESS;
  }
  std::span<const std::uint8_t> slot = record.subspan(4, WpsCredentialRecord::kSlotBytes);
  ApWpsCredential c;
  const std::size_t ssidLength = std::min<std::uint32_t>(ReadU32(slot, 0), 32);
  c.ssid.assign(slot.begin() + 4, slot.begin() + 4 + static_cast<std::ptrdiff_t>(ssidLength));
  c.authType = ReadU32(slot, 36);
  c.encrType = ReadU32(slot, 40);
  c.keyIndex = ReadU32(slot, 44);
  const std::size_t keyLength = std::min<std::uint32_t>(ReadU32(slot, 48), 64);
  c.key.assign(slot.begin() + 52, slot.begin() + 52 + static_cast<std::ptrdiff_t>(keyLength));
  ctx.state.wps.setRegistrarCredential(c);
  return ERROR_SUCCESS;
}

}  // namespace sim
