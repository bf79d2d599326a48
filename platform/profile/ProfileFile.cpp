#include "platform/profile/ProfileFile.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/base/WinError.h"
#include "platform/files/Files.h"
#include "platform/files/HostError.h"
#include "platform/profile/HostChangeWatch.h"
#include "sim/core/MachineRoot.h"

namespace plat {

namespace {

// Where an absolute Windows path of a profile file was last found on the host, for programs
// that read one file over and over (a switch read on every window message): finding it again
// walks the machine root without regard to case, folder by folder. The answer holds while its
// anchor - the file itself, or the deepest folder of the path that exists - keeps its
// modification time: any entry added, removed or renamed there changes that time, and an
// anchor whose own path went away does not stat at all. The file system's times are coarse,
// so an answer is kept only once its anchor has been left alone for a while. While nothing
// changes in the anchor's folder the answer holds without a look at the disk.
class LocateCache {
 public:
  static std::filesystem::path AnchorOf(const std::filesystem::path& host) {
    std::error_code ec;
    std::filesystem::path anchor = host;
    while (!std::filesystem::exists(anchor, ec) && anchor.has_relative_path()) anchor = anchor.parent_path();
    return anchor;
  }
  std::optional<std::filesystem::path> find(const std::string& key, std::uint64_t* quietFrom) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    if (HostChangeWatch::get().quietSince(it->second.quietFrom)) {
      *quietFrom = it->second.quietFrom;
      return it->second.host;
    }
    std::error_code ec;
    if (std::filesystem::last_write_time(it->second.anchor, ec) != it->second.modified || ec) {
      entries_.erase(it);
      return std::nullopt;
    }
    return it->second.host;
  }
  void keep(const std::string& key, const std::filesystem::path& host) {
    std::error_code ec;
    const std::filesystem::path anchor = AnchorOf(host);
    // A file anchors in its folder, a folder in itself: what either shows changes there. The
    // anchor found before the watch began must still be the one after it.
    const bool folder = anchor != host;
    const std::uint64_t quietFrom = HostChangeWatch::get().watch(folder ? anchor : anchor.parent_path());
    if (AnchorOf(host) != anchor) return;
    const auto modified = std::filesystem::last_write_time(anchor, ec);
    if (ec || modified >= std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(kSettleMs)) return;
    std::lock_guard lock(mutex_);
    if (entries_.size() >= kMaxEntries) entries_.clear();
    entries_[key] = Entry{host, anchor, modified, quietFrom};
  }

 private:
  static constexpr int kSettleMs = 100;
  static constexpr std::size_t kMaxEntries = 64;
  struct Entry {
    std::filesystem::path host;
    std::filesystem::path anchor;
    std::filesystem::file_time_type modified;
    std::uint64_t quietFrom = 0;
  };
  std::mutex mutex_;
  std::map<std::string, Entry> entries_;
};

LocateCache& Located() {
  static LocateCache cache;
  return cache;
}

bool IsDriveAbsolute(const std::string& name) {
  return name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
         (name[2] == '\\' || name[2] == '/');
}

}  // namespace

std::optional<std::filesystem::path> ProfileFile::locate(const char* fileName, DWORD* error,
                                                        std::uint64_t* quietFrom) {
  std::uint64_t ignored = 0;
  if (!quietFrom) quietFrom = &ignored;
  *quietFrom = 0;
  if (!fileName || !*fileName) {
    *error = ERROR_INVALID_PARAMETER;
    return std::nullopt;
  }
  // A bare name is a file of the Windows folder, whatever the current directory is.
  std::string name = fileName;
  if (name.find_first_of("\\/:") == std::string::npos) name = "C:\\Windows\\" + name;
  // Relative paths depend on the current directory: only absolute ones are remembered.
  const bool cacheable = IsDriveAbsolute(name);
  const std::string key = cacheable ? sim::MachineRoot::path().string() + '\n' + name : std::string();
  if (cacheable) {
    if (std::optional<std::filesystem::path> known = Located().find(key, quietFrom)) return known;
  }
  std::optional<std::filesystem::path> host = HostPath(name.c_str());
  if (!host) *error = ERROR_PATH_NOT_FOUND;
  if (host && cacheable) Located().keep(key, *host);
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
