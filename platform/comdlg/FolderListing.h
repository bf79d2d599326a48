// What the open dialog lists for a folder: its subfolders, then its files that match the
// patterns, each group sorted without regard to case as the shell shows them.
#pragma once

#include <string>
#include <vector>

namespace comdlg {

struct FolderEntry {
  std::string name;
  bool folder = false;
};

class FolderListing {
 public:
  // Hidden and system entries are left out unless showHidden; no patterns: every file.
  static std::vector<FolderEntry> List(const std::string& folder,
                                       const std::vector<std::string>& patterns, bool showHidden);
};

}  // namespace comdlg
