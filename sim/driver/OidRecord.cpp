/*
 * Reads and writes 32-bit little-endian words in a record; a word not wholly inside it reads as 0
 * or is left unwritten, and no error is reported.
 */
#include "sim/driver/OidHandlers.h"

namespace sim {

std::uint32_t ReadU32(std::span<const std::uint8_t> record, std::size_t offset) {
  if (offset + 4 > record.size()) return 0;
  std::uint32_t v = 0;
  // The bytes 0x78, 0x56, 0x34, 0x12 give 0x12345678.
  for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
  return v;
}

void WriteU32(std::span<std::uint8_t> record, std::size_t offset, std::uint32_t value) {
  if (offset + 4 > record.size()) return;
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace sim
