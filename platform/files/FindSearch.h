// A directory search behind a find handle: the matching entries, taken when the search
// began, handed out one at a time.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/files/Files.h"
#include "platform/kernel/KernelObject.h"

namespace plat {

class FindSearch : public KernelObject {
 public:
  explicit FindSearch(std::vector<WIN32_FIND_DATAA> entries) : entries_(std::move(entries)) {}
  // false when every entry was handed out.
  bool next(WIN32_FIND_DATAA* out);

  // The platform's wildcard match, without regard to case: "*" any run, "?" one character,
  // "*.*" everything, and a pattern ending in ".*" or "." also matches the names without a
  // dot ("readme.*" finds "readme").
  static bool matches(std::string_view pattern, std::string_view name);

 private:
  std::vector<WIN32_FIND_DATAA> entries_;
  std::size_t next_ = 0;
};

}  // namespace plat
