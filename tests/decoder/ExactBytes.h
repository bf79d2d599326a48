// A heap copy of exactly n bytes, so that AddressSanitizer reports a read even one byte past
// the record (a vector may hold spare capacity behind its end).
#pragma once

#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/WinTypes.h"

class ExactBytes {
 public:
  explicit ExactBytes(const std::vector<BYTE>& bytes)
      : size_(bytes.size()), data_(new BYTE[bytes.size() ? bytes.size() : 1]) {
    if (size_ != 0) std::memcpy(data_.get(), bytes.data(), size_);
  }
  std::span<const BYTE> span() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<BYTE[]> data_;
};
