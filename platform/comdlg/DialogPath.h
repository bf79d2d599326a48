// Windows path text as the file dialog handles it: folders are full paths ("C:\" for a
// drive's root, "C:\a\b" below it), resolved and checked through the platform's file API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace comdlg {

class DialogPath {
 public:
  static bool IsDriveRoot(std::string_view folder);
  // folder\name, without doubling the root's separator.
  static std::string Join(std::string_view folder, std::string_view name);
  // The folder above; a drive's root is its own parent.
  static std::string Parent(std::string_view folder);
  // What the user typed, taken against the folder on show: absolute paths as they are,
  // "\x" on the folder's drive, anything else below the folder; "." and ".." applied.
  // nullopt for text that names no path of the machine.
  static std::optional<std::string> Resolve(std::string_view folder, std::string_view typed);
  // The full form of a path (GetFullPathNameA), without a trailing separator except on a root.
  static std::optional<std::string> Full(std::string_view path);
  // Offsets into a full path: of the name, and of the extension (past the dot; the
  // terminator when there is none).
  static size_t NameOffset(std::string_view path);
  static size_t ExtensionOffset(std::string_view path);
  static bool HasExtension(std::string_view name);
  static bool IsFolder(const std::string& path);
  static bool IsFile(const std::string& path);
  static std::string CurrentDirectory();
};

}  // namespace comdlg
