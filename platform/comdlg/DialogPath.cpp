/*
 * Handles path text for the file dialog and asks the platform's file API about the results.
 * Resolve builds an absolute candidate from the first characters typed and passes it to Full,
 * which normalises it. The class keeps no state, and both slash kinds count as separators.
 */
#include "platform/comdlg/DialogPath.h"

#include <cctype>
#include <vector>

#include "platform/files/Files.h"

namespace comdlg {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view s) {
  // The cast matters: isalpha is undefined for negative values, which a plain char above 0x7F can
  // have.
  return s.size() >= 2 && std::isalpha(static_cast<unsigned char>(s[0])) && s[1] == ':';
}

}  // namespace

bool DialogPath::IsDriveRoot(std::string_view folder) {
  return folder.size() == 3 && HasDrive(folder) && IsSeparator(folder[2]);
}

std::string DialogPath::Join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && !IsSeparator(out.back())) out += '\\';
  out += name;
  return out;
}

// Expects no trailing separator, as Full delivers it: "C:\a\b" gives "C:\a", but "C:\a\" would
// also give "C:\a".
std::string DialogPath::Parent(std::string_view folder) {
  if (IsDriveRoot(folder) || folder.size() < 3) return std::string(folder);
  size_t cut = folder.find_last_of("\\/");
  if (cut == std::string_view::npos) return std::string(folder);
  // "C:\a" climbs to the root, which keeps its separator.
  if (cut == 2 && HasDrive(folder)) return std::string(folder.substr(0, 3));
  return std::string(folder.substr(0, cut));
}

std::optional<std::string> DialogPath::Full(std::string_view path) {
  if (path.empty()) return std::nullopt;
  const std::string text(path);
  std::vector<char> buffer(MAX_PATH);
  // GetFullPathNameA returns the length without the terminator when the path fits, and the size
  // needed with it when not. A 300-character result first returns 301, the buffer grows, and the
  // second attempt returns 300.
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD n = GetFullPathNameA(text.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) {
      std::string out(buffer.data(), n);
      while (out.size() > 3 && IsSeparator(out.back())) out.pop_back();
      return out;
    }
    buffer.resize(n);
  }
  return std::nullopt;
}

std::optional<std::string> DialogPath::Resolve(std::string_view folder, std::string_view typed) {
  if (typed.empty()) return std::nullopt;
  if (HasDrive(typed)) return Full(typed);
  if (IsSeparator(typed[0])) {
    // A UNC path does not map to the machine's drives; "\x" is on the folder's drive.
    if (typed.size() > 1 && IsSeparator(typed[1])) return std::nullopt;
    if (!HasDrive(folder)) return std::nullopt;
    // With "D:\work" on show, "\x" becomes "D:\x".
    return Full(std::string(folder.substr(0, 2)) + std::string(typed));
  }
  return Full(Join(folder, typed));
}

size_t DialogPath::NameOffset(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

size_t DialogPath::ExtensionOffset(std::string_view path) {
  const size_t name = NameOffset(path);
  size_t dot = path.find_last_of('.');
  // A dot before the name belongs to a folder: in "C:\a.b\c" the dot is at 4 and the name at 7, so
  // there is no extension.
  if (dot == std::string_view::npos || dot < name) return path.size();
  return dot + 1;
}

// Takes a bare name, since a dot in a folder part would count too. "a." has no extension.
bool DialogPath::HasExtension(std::string_view name) {
  size_t dot = name.find_last_of('.');
  return dot != std::string_view::npos && dot + 1 < name.size();
}

bool DialogPath::IsFolder(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // for a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DialogPath::IsFile(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string DialogPath::CurrentDirectory() {
  std::vector<char> buffer(MAX_PATH);
  DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  if (n >= buffer.size()) {
    buffer.resize(n);
    n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  // Covers a failed call and a directory that outgrew the buffer between the two calls.
  if (n == 0 || n >= buffer.size()) return "C:\\";
  return std::string(buffer.data(), n);
}

}  // namespace comdlg
