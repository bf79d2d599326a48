/*
 * Answers whether a text is a pattern and whether a name fits one of several, leaving the match
 * itself to the directory search's own matcher so both agree.
 */
#include "platform/comdlg/Wildcard.h"

#include "platform/files/FindSearch.h"

namespace comdlg {

bool Wildcard::HasWildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool Wildcard::Matches(std::string_view pattern, std::string_view name) {
  return plat::FindSearch::matches(pattern, name);
}

bool Wildcard::MatchesAny(const std::vector<std::string>& patterns, std::string_view name) {
  if (patterns.empty()) return true;
  for (const std::string& p : patterns) {
    if (Matches(p, name)) return true;
  }
  return false;
}

}  // namespace comdlg
