// Register access: {u32 kind, u32 offset, u32 value}. A query names the register in the
// record it hands over and gets the value back in the same record.
#include "platform/base/WinError.h"
#include "sim/driver/OidHandlers.h"

namespace sim {

namespace {
// Kind 2 is not defined, so both the query and the set refuse it through their default case.
enum RegisterKind : std::uint32_t { kMacRegister = 0, kBasebandRegister = 1, kEepromWord = 3 };
// The baseband has 8-bit register ids.
constexpr std::uint32_t kBasebandIds = 256;
// A word never programmed reads as erased flash.
constexpr std::uint16_t kBlankEepromWord = 0xFFFF;
}  // namespace

// Looks registers up with find rather than operator[], so reading one that was never set does not
// create an entry for it.
std::uint32_t QueryRegister(OidContext& ctx, std::span<std::uint8_t> record, std::uint32_t& written) {
  const std::uint32_t kind = ReadU32(record, 0);
  const std::uint32_t offset = ReadU32(record, 4);
  std::uint32_t value = 0;
  switch (kind) {
    case kMacRegister: {
      auto it = ctx.state.macRegisters.find(offset);
      value = it == ctx.state.macRegisters.end() ? 0 : it->second;
      break;
    }
    case kBasebandRegister: {
      // Ids 0 to 255 exist; a larger one is an error, not a register that reads as 0.
      if (offset >= kBasebandIds) return ERROR_INVALID_PARAMETER;
      auto it = ctx.state.bbpRegisters.find(offset);
      value = it == ctx.state.bbpRegisters.end() ? 0 : it->second;
      break;
    }
    case kEepromWord: {
      auto it = ctx.state.eeprom.find(offset);
      value = it == ctx.state.eeprom.end() ? kBlankEepromWord : it->second;
      break;
    }
    default:
      return ERROR_INVALID_PARAMETER;
  }
  // Only the third word is replaced; the kind and offset the caller sent stay in the 12 bytes
  // returned.
  WriteU32(record, 8, value);
  written = 12;
  return ERROR_SUCCESS;
}

std::uint32_t SetRegister(OidContext& ctx, std::span<const std::uint8_t> record) {
  const std::uint32_t kind = ReadU32(record, 0);
  const std::uint32_t offset = ReadU32(record, 4);
  const std::uint32_t value = ReadU32(record, 8);
  switch (kind) {
    case kMacRegister:
      ctx.state.macRegisters[offset] = value;
      return ERROR_SUCCESS;
    case kBasebandRegister:
      if (offset >= kBasebandIds) return ERROR_INVALID_PARAMETER;
      // Only the low 8 bits are kept: setting 0x1FF reads back as 0xFF. EEPROM words are cut to 16
      // bits in the same way.
      ctx.state.bbpRegisters[offset] = static_cast<std::uint8_t>(value);
      return ERROR_SUCCESS;
    case kEepromWord:
      ctx.state.eeprom[offset] = static_cast<std::uint16_t>(value);
      return ERROR_SUCCESS;
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

std::uint32_t SetRfRegisters(OidContext& ctx, std::span<const std::uint8_t> record) {
  for (std::size_t i = 0; i < ctx.state.rfRegisters.size(); ++i) ctx.state.rfRegisters[i] = ReadU32(record, 4 * i);
  // The tuning word is read at a fixed offset, after four 32-bit words, and not at one derived
  // from the size of rfRegisters; the two have to agree.
  ctx.state.rfTuning = ReadU32(record, 16);
  return ERROR_SUCCESS;
}

// The word is stored as sent, with no range check.
std::uint32_t SetBasebandTuning(OidContext& ctx, std::span<const std::uint8_t> record) {
  ctx.state.bbpTuning = ReadU32(record, 0);
  return ERROR_SUCCESS;
}

}  // namespace sim
