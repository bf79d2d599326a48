// The item list combo boxes and list boxes keep: strings with item data, optionally sorted.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace plat::wm::controls {

class StringList {
 public:
  struct Item {
    std::string text;
    ULONG_PTR data = 0;
  };

  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  const Item& at(int index) const { return items_[static_cast<size_t>(index)]; }
  Item& at(int index) { return items_[static_cast<size_t>(index)]; }
  // Appends, or inserts in case-insensitive order when sorted; returns the index.
  int add(const std::string& text, bool sorted);
  // index -1 appends; returns the index or -1 when out of range.
  int insert(int index, const std::string& text);
  bool remove(int index);
  void clear() { items_.clear(); }
  // First item after `after` (wrapping; -1 from the start) whose text starts with (or, with
  // exact, equals) text, case-insensitively; -1 when none.
  int find(int after, const std::string& text, bool exact) const;

 private:
  std::vector<Item> items_;
};

}  // namespace plat::wm::controls
