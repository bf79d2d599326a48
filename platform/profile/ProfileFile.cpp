#include "platform/profile/ProfileFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/base/WinError.h"
#include "platform/files/Files.h"
#include "platform/files/HostError.h"
#include "sim/core/MachineRoot.h"

namespace plat {

std::optional<std::filesystem::path> ProfileFile::locate(const char* fileName, DWORD* error) {
  if (!fileName || !*fileName) {
    *error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  // A bare name is a file of the Windows folder, whatever the current directory is.
  std::string name = fileName;
  if (name.find_first_of("\\/:") == std::string::npos) name = "C:\\Windows\\" + name;
  std::optional<std::filesystem::path> host = HostPath(name.c_str());
  if (!host) *error = ERROR_PATH_NOT_FOUND;
  return host;
}

std::optional<std::string> ProfileFile::read(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  return sim::ReadWholeFile(file);
}

bool ProfileFile::replace(const std::filesystem::path& file, const std::string& text,
                          DWORD* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(file.parent_path(), ec)) {
    *error = ERROR_PATH_NOT_FOUND;
    return false;
  }
  if (std::filesystem::is_directory(file, ec)) {
    *error = ERROR_ACCESS_DENIED;
    return false;
  }
  // A new file is its user's alone: profile files hold protected keys and network names.
  // An existing file keeps the mode it has.
  int mode = 0600;
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) mode = static_cast<int>(st.st_mode & 07777);
  if (!sim::WriteFileAtomic(file, text, mode)) {
    *error = ErrorFromErrno(errno);
    return false;
  }
  return true;
}

std::mutex& ProfileFile::writeLock() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace plat
