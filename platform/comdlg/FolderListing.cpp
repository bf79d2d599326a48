/*
 * Reads a folder with a directory search, drops what should not be shown and sorts the rest.
 * Filtering happens per entry, not in the search itself, because several patterns may apply and
 * folders must pass whatever the patterns are.
 */
#include "platform/comdlg/FolderListing.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/comdlg/DialogPath.h"
#include "platform/comdlg/Wildcard.h"
#include "platform/files/Files.h"

namespace comdlg {

namespace {

bool LessNoCase(const FolderEntry& a, const FolderEntry& b) {
  // When just one of the two is a folder, it comes first whatever the names.
  if (a.folder != b.folder) return a.folder;
  return std::lexicographical_compare(
      a.name.begin(), a.name.end(), b.name.begin(), b.name.end(), [](char x, char y) {
        // The cast matters: tolower is undefined for the negative values a plain char can hold.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
      });
}

}  // namespace

std::vector<FolderEntry> FolderListing::List(const std::string& folder,
                                             const std::vector<std::string>& patterns,
                                             bool showHidden) {
  std::vector<FolderEntry> out;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA(DialogPath::Join(folder, "*").c_str(), &data);
  // A folder that cannot be searched looks the same to the caller as an empty one.
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    const std::string name(data.cFileName, strnlen(data.cFileName, sizeof data.cFileName));
    // In a do-while loop, continue still runs the condition, so the search moves on.
    if (name.empty() || name == "." || name == "..") continue;
    if (!showHidden && (data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) continue;
    const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!isFolder && !Wildcard::MatchesAny(patterns, name)) continue;
    out.push_back({name, isFolder});
  } while (FindNextFileA(find, &data));
  FindClose(find);
  std::sort(out.begin(), out.end(), LessNoCase);
  return out;
}

}  // namespace comdlg
