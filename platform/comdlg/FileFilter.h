// The filter list of an open dialog: pairs of NUL-terminated strings (a description, then its
// ";"-separated patterns), ended by an empty string.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

namespace comdlg {

struct FilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // empty: every file
};

class FileFilter {
 public:
  // A caller's list is read up to its closing empty string, and never further than this: a
  // list that lost its terminator must not walk off through memory.
  static constexpr size_t kMaxText = 32 * 1024;

  // The list at text (NULL: no entries).
  static FileFilter FromList(const char* text);
  // The same list held in a buffer of known length.
  static FileFilter FromBytes(std::span<const char> bytes);
  // "a;b" as {"a", "b"}, blanks around each pattern and empty patterns dropped.
  static std::vector<std::string> SplitPatterns(std::string_view text);

  const std::vector<FilterEntry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  // The 1-based index the dialog starts on: the given one, or 1 when it is 0 or out of range.
  DWORD StartIndex(DWORD requested) const;
  // The patterns of a 1-based entry (every file for none).
  std::vector<std::string> PatternsOf(DWORD index) const;

 private:
  std::vector<FilterEntry> entries_;
};

}  // namespace comdlg
