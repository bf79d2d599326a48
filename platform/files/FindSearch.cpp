/*
 * Hands out a stored listing entry by entry and tests names against wildcard patterns.
 * FindFirstFileA filters names with matches() before it builds the object; after that next() only
 * moves a cursor forward.
 */
#include "platform/files/FindSearch.h"

namespace plat {

namespace {
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// On a mismatch the last "*" takes one more byte and matching resumes behind it. With "*ab" and
// "aab", the "b" fails at the second "a", starN becomes 1, and "ab" then matches.
bool glob(std::string_view pattern, std::string_view name) {
  // Iterative matcher with one backtrack point: linear enough for file names.
  size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || (pattern[p] != '*' && lower(pattern[p]) == lower(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
}  // namespace

bool FindSearch::next(WIN32_FIND_DATAA* out) {
  if (next_ >= entries_.size()) return false;
  *out = entries_[next_++];
  return true;
}

bool FindSearch::matches(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  if (glob(pattern, name)) return true;
  if (name.find('.') != std::string_view::npos) return false;
  // Names without an extension answer to "name.*" and "name." as well.
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    return glob(pattern.substr(0, pattern.size() - 2), name);
  }
  // "*." thus becomes "*", but only for names without a dot.
  if (!pattern.empty() && pattern.back() == '.') return glob(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

}  // namespace plat
