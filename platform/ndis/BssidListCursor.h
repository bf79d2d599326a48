// Walks the records of an NDIS_802_11_BSSID_LIST_EX block (a ULONG count, then records that
// each begin with their own ULONG length). A record is handed out only when its length holds at
// least that ULONG and the whole record lies inside the block, so a corrupt length can neither
// loop forever nor send a reader past the block's end.
#pragma once

#include <cstddef>
#include <span>

#include "platform/base/WinTypes.h"
#include "platform/ndis/ByteReader.h"
#include "platform/ndis/NdisRecords.h"

class BssidListCursor {
 public:
  explicit BssidListCursor(std::span<const BYTE> block) : block_(block) {
    DWORD count = 0;
    if (block_.le32(0, count)) count_ = count;
  }

  // The stored record count (0 when the block cannot even hold it).
  ULONG count() const { return count_; }
  std::size_t offset() const { return pos_; }
  ULONG index() const { return index_; }

  // The next record's bytes [start, start + Length); false at the count or at a record that
  // does not fit.
  bool next(std::span<const BYTE>& record) {
    if (index_ >= count_) return false;
    DWORD length = 0;
    if (!block_.le32(pos_, length) || length < sizeof(ULONG)) return false;
    if (!block_.sub(pos_, length, record)) return false;
    pos_ += length;
    ++index_;
    return true;
  }

 private:
  ByteReader block_;
  ULONG count_ = 0;
  ULONG index_ = 0;
  std::size_t pos_ = sizeof(ULONG);
};
