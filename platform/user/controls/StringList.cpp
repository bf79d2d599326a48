/*
 * Keeps an ordered list of text items and finds them by text, ignoring case. Sorted adds and both
 * kinds of search share one comparison, so they agree on which texts are equal. Adding does not
 * re-sort what is there, so sorted order holds only if the list was already sorted.
 */
#include "platform/user/controls/StringList.h"

#include <cctype>

namespace plat::wm::controls {

namespace {

int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (prefix.size() > s.size()) return false;
  return CompareNoCase(s.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

int StringList::add(const std::string& text, bool sorted) {
  size_t pos = items_.size();
  if (sorted) {
    // Equal texts stay in order of arrival: adding "b" to "A", "B", "c" gives index 2.
    pos = 0;
    while (pos < items_.size() && CompareNoCase(items_[pos].text, text) <= 0) ++pos;
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), Item{text, 0});
  return static_cast<int>(pos);
}

int StringList::insert(int index, const std::string& text) {
  if (index == -1) index = count();
  if (index < 0 || index > count()) return -1;
  items_.insert(items_.begin() + index, Item{text, 0});
  return index;
}

bool StringList::remove(int index) {
  if (!valid(index)) return false;
  items_.erase(items_.begin() + index);
  return true;
}

int StringList::find(int after, const std::string& text, bool exact) const {
  const int n = count();
  if (n == 0) return -1;
  int start = (after < -1 || after >= n) ? -1 : after;
  // The search starts behind the given item, wraps, and tests that item last: with 4 items and
  // after = 2 the order is 3, 0, 1, 2.
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    const std::string& s = items_[static_cast<size_t>(i)].text;
    if (exact ? CompareNoCase(s, text) == 0 : StartsWithNoCase(s, text)) return i;
  }
  return -1;
}

}  // namespace plat::wm::controls
