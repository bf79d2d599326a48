// One scan record, every byte chosen by the fuzzer (its Length, IELength and mode included),
// read from an allocation of exactly its size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "controller/decoder/DescribeBss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<BYTE[]> record(new BYTE[size ? size : 1]);
  if (size != 0) std::memcpy(record.get(), data, size);
  const std::span<const BYTE> span(record.get(), size);
  for (int kind = kBssTextSecurity; kind <= kBssTextBeacon; ++kind) {
    const std::string text = DescribeBssText(span, kind);
    // The texts are made of fields the pages split at ';'; none may be empty for kinds 0-3.
    if (kind <= kBssTextHt && (text.empty() || text.front() == ';' || text.back() == ';')) {
      __builtin_trap();
    }
  }
  return 0;
}
