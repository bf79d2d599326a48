// A whole scan-list block (count, then records by their own Length), walked the way the scan
// pages walk it: record by record, elements by element, every text kind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

#include "controller/decoder/DescribeBss.h"
#include "platform/ndis/BssidListCursor.h"
#include "platform/ndis/ElementCursor.h"
#include "platform/ndis/NdisRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kNdisBssListBufferSize) return -1;  // never larger than the block the program keeps
  std::unique_ptr<BYTE[]> block(new BYTE[size ? size : 1]);
  if (size != 0) std::memcpy(block.get(), data, size);
  BssidListCursor cursor(std::span<const BYTE>(block.get(), size));
  std::span<const BYTE> record;
  std::size_t previous = cursor.offset();
  while (cursor.next(record)) {
    if (cursor.offset() <= previous || cursor.offset() > size) __builtin_trap();
    previous = cursor.offset();
    for (int kind = kBssTextSecurity; kind <= kBssTextBeacon; ++kind) {
      (void)DescribeBssText(record, kind);
    }
    if (record.size() > kNdisBssidExFixedSize) {
      ElementCursor elements(record.subspan(kNdisBssidExFixedSize));
      InformationElement ie;
      while (elements.next(ie)) {
        if (ie.data.size() != ie.length) __builtin_trap();
      }
    }
  }
  return 0;
}
