// File name patterns as the file dialogs read them: the platform's own match of a directory
// search ('*' any run, '?' one character, letters without regard to case, "*.*" every name,
// "readme.*" also "readme"), and lists of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comdlg {

class Wildcard {
 public:
  static bool HasWildcard(std::string_view text);
  static bool Matches(std::string_view pattern, std::string_view name);
  // True when any pattern matches; an empty list matches every name.
  static bool MatchesAny(const std::vector<std::string>& patterns, std::string_view name);
};

}  // namespace comdlg
