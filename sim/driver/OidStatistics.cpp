// The driver's frame counters: steady traffic on the association the station holds, counted
// from the later of the association and the last counter reset. Without an association the
// counters stand at zero; until the first reset they also hold the traffic the scenario says the
// adapter counted before.
#include <algorithm>

#include "platform/base/WinError.h"
#include "sim/core/Clock.h"
#include "sim/driver/OidHandlers.h"
#include "sim/wlan/WlanService.h"

namespace sim {

namespace {

// Frames per minute of the steady traffic, so small rates stay whole numbers.
struct CounterRate {
  std::size_t offset;  // of the 64-bit counter in the statistics record
  std::uint64_t perMinute;
};
constexpr CounterRate kCounters[] = {
    {8, 2400},     // transmitted successfully (retried ones included)
    {24, 60},      // no ACK after all retries
    {32, 90},      // transmitted successfully after retries
    {48, 120},     // RTS answered by CTS
    {56, 30},      // RTS without CTS
    {72, 12},      // duplicates received
    {96, 240},     // received with a CRC error
    {176, 18000},  // received successfully
};
constexpr std::uint64_t kDroppedPerMinute = 30;  // received frames dropped for want of a buffer

std::uint64_t countingMs(const OidContext& ctx) {
  const std::optional<WlanService::LinkFacts> link = WlanService::get().linkFor(ctx.device.id);
  if (!link) return 0;
  const Millis from = std::max<Millis>(link->connectedAt, ctx.state.statisticsResetAt);
  const std::int64_t held = ctx.state.statisticsReset ? 0 : ctx.state.trafficCountedMs;
  return static_cast<std::uint64_t>(held + std::max<Millis>(0, Clock::get().tick() - from));
}

void writeU64(std::span<std::uint8_t> record, std::size_t offset, std::uint64_t value) {
  WriteU32(record, offset, static_cast<std::uint32_t>(value));
  WriteU32(record, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

}  // namespace

std::uint32_t QueryFrameStatistics(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  const std::uint64_t ms = countingMs(ctx);
  std::fill(record.begin(), record.end(), 0);
  for (const CounterRate& c : kCounters) writeU64(record, c.offset, c.perMinute * ms / 60000);
  written = static_cast<std::uint32_t>(record.size());
  return ERROR_SUCCESS;
}

std::uint32_t QueryReceiveNoBuffer(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  WriteU32(record, 0, static_cast<std::uint32_t>(kDroppedPerMinute * countingMs(ctx) / 60000));
  written = 4;
  return ERROR_SUCCESS;
}

std::uint32_t SetResetCounters(OidContext& ctx, std::span<const std::uint8_t>) {
  ctx.state.statisticsResetAt = Clock::get().tick();
  ctx.state.statisticsReset = true;
  return ERROR_SUCCESS;
}

}  // namespace sim
