// Walks 802.11 information elements (id, length, body) over a bounded element area. An element
// whose header or body would reach past the area is never handed out whole: a short or lying
// length ends the walk instead of reading the bytes behind the record (peekCut hands out the
// part that is present).
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "platform/base/WinTypes.h"

struct InformationElement {
  BYTE id = 0;
  BYTE length = 0;
  std::span<const BYTE> data;  // exactly `length` bytes; fewer only from peekCut
  std::size_t offset = 0;      // of the header inside the area
};

class ElementCursor {
 public:
  explicit ElementCursor(std::span<const BYTE> area) : area_(area) {}

  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return area_.size() - pos_; }
  bool atEnd() const { return pos_ >= area_.size(); }

  // The element at the cursor, when its header and body both lie inside the area.
  bool peek(InformationElement& out) const {
    if (remaining() < 2) return false;
    const BYTE length = area_[pos_ + 1];
    if (remaining() - 2 < length) return false;
    out.id = area_[pos_];
    out.length = length;
    out.data = area_.subspan(pos_ + 2, length);
    out.offset = pos_;
    return true;
  }

  // The element at the cursor with its body cut at the end of the area: `length` stays the
  // declared one and `data` holds the bytes that are present. False when not even the header
  // is inside. A reader that takes what a cut element still holds uses this one.
  bool peekCut(InformationElement& out) const {
    if (remaining() < 2) return false;
    out.id = area_[pos_];
    out.length = area_[pos_ + 1];
    out.data = area_.subspan(pos_ + 2, std::min<std::size_t>(out.length, remaining() - 2));
    out.offset = pos_;
    return true;
  }

  // Hands out the element at the cursor and moves past it; false (cursor unchanged) when the
  // element does not fit.
  bool next(InformationElement& out) {
    if (!peek(out)) return false;
    pos_ += 2 + static_cast<std::size_t>(out.length);
    return true;
  }

  // The first whole element with this id from the cursor on; the cursor moves past it.
  bool find(BYTE id, InformationElement& out) {
    InformationElement ie;
    while (next(ie)) {
      if (ie.id == id) {
        out = ie;
        return true;
      }
    }
    return false;
  }

 private:
  std::span<const BYTE> area_;
  std::size_t pos_ = 0;
};
