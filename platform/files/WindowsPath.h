// A Windows file path in its resolved form: a drive letter and the components below the
// drive's root, with "." and ".." already applied. Parsing never touches the host.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

class WindowsPath {
 public:
  // "\\.\NAME" and "\\?\..." (other than "\\?\X:\...") name devices, not files.
  static bool isDevicePath(std::string_view text);

  // Resolves text against cwd (an absolute path). nullopt for what maps to no file: empty
  // text, device and UNC paths, a malformed drive, a stream name (':' inside a component),
  // or ".." above the drive's root.
  static std::optional<WindowsPath> resolve(std::string_view text, const WindowsPath& cwd);
  // An absolute path ("C:\..."); nullopt when text is not one.
  static std::optional<WindowsPath> absolute(std::string_view text);

  char drive() const { return drive_; }  // 'a'..'z'
  const std::vector<std::string>& parts() const { return parts_; }
  bool isRoot() const { return parts_.empty(); }
  // The text ended in a separator ("C:\Temp\"); kept by GetFullPathNameA.
  bool trailingSeparator() const { return trailing_; }

  WindowsPath parent() const;
  WindowsPath child(std::string name) const;
  // "C:\a\b"; the root is "C:\".
  std::string str() const;

 private:
  char drive_ = 'c';
  std::vector<std::string> parts_;
  bool trailing_ = false;
};

}  // namespace plat
