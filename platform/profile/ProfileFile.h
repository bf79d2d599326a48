// Where a private-profile file lives and how it is read and replaced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/base/WinTypes.h"

namespace plat {

class ProfileFile {
 public:
  // The host file for the name the program gave; nullopt (error set) when it maps to none.
  // `quietFrom`, when given, is the change watch's moment from which the answer holds while
  // nothing changes (0 when it does not rest on the watch).
  static std::optional<std::filesystem::path> locate(const char* fileName, DWORD* error,
                                                     std::uint64_t* quietFrom = nullptr);
  // The whole file; nullopt when missing or unreadable.
  static std::optional<std::string> read(const std::filesystem::path& file);
  // Replaces the file atomically, keeping its permissions (a new file is made 0600); false
  // with error set.
  static bool replace(const std::filesystem::path& file, const std::string& text, DWORD* error);
  // Held across a read-modify-write so two threads never lose each other's change.
  static std::mutex& writeLock();
};

}  // namespace plat
