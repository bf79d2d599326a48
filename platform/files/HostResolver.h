// Maps a resolved Windows path onto the host folders of the machine root, matching each
// existing component without regard to case.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/files/WindowsPath.h"

namespace plat {

class HostResolver {
 public:
  // The host path; components that do not exist keep their given spelling. nullopt when
  // the drive does not exist on this machine (only C: is always there).
  static std::optional<std::filesystem::path> map(const WindowsPath& path);
  // The same, first making sure the standard folders of drive C: exist.
  static std::optional<std::filesystem::path> mapWithSystemFolders(const WindowsPath& path);
  // A path given by the program (relative ones against the current directory), mapped with
  // the standard folders in place; nullopt when it maps to no file.
  static std::optional<std::filesystem::path> fromProgram(const char* text);
  // The entry of folder whose name equals name without regard to case: the exact name when
  // present, else the first match in byte order (host folders may hold several).
  static std::optional<std::filesystem::path> findEntry(const std::filesystem::path& folder,
                                                        const std::string& name);
};

}  // namespace plat
