#include "platform/files/HostResolver.h"

#include <chrono>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "platform/files/ProcessPaths.h"
#include "platform/files/SystemFolders.h"
#include "sim/core/MachineRoot.h"

namespace plat {

namespace {
bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}
// The names in folders that lookups had to search, kept while a folder's modification time
// stays as it was: a program that reads a missing INI file on every window message would
// otherwise list the same folder hundreds of times a second. The file system's timestamps
// are coarse, so a listing is kept only once the folder has been left alone for a while: a
// change right after it would not move the folder's time and could go unseen.
class FolderListings {
 public:
  std::vector<std::string> names(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(folder, ec);
    if (!ec) {
      std::lock_guard lock(mutex_);
      auto it = listings_.find(folder);
      if (it != listings_.end() && it->second.modified == modified) return it->second.names;
    }
    std::vector<std::string> listed;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      listed.push_back(it->path().filename().string());
    }
    const auto settled = std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(kSettleMs);
    std::error_code again;
    if (!ec && std::filesystem::last_write_time(folder, again) == modified && !again && modified < settled) {
      std::lock_guard lock(mutex_);
      if (listings_.size() >= kMaxFolders) listings_.clear();
      listings_[folder] = Listing{modified, listed};
    }
    return listed;
  }

 private:
  static constexpr int kSettleMs = 100;
  static constexpr std::size_t kMaxFolders = 64;
  struct Listing {
    std::filesystem::file_time_type modified;
    std::vector<std::string> names;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Listing> listings_;
};

FolderListings& Listings() {
  static FolderListings listings;
  return listings;
}

}  // namespace

std::optional<std::filesystem::path> HostResolver::findEntry(const std::filesystem::path& folder,
                                                             const std::string& name) {
  std::error_code ec;
  std::filesystem::path exact = folder / name;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  for (const std::string& entry : Listings().names(folder)) {
    if (sameIgnoringCase(entry, name) && (!best || entry < *best)) best = entry;
  }
  if (!best) return std::nullopt;
  return folder / *best;
}

std::optional<std::filesystem::path> HostResolver::map(const WindowsPath& path) {
  std::filesystem::path drives = sim::MachineRoot::path() / "drives";
  std::filesystem::path host = drives / std::string(1, path.drive());
  std::error_code ec;
  if (path.drive() == 'c') {
    sim::MakePrivateFolders(host, ec);
  } else if (!std::filesystem::is_directory(host, ec)) {
    return std::nullopt;
  }
  bool walking = true;  // stays true while every component so far exists
  for (const std::string& part : path.parts()) {
    if (walking) {
      if (std::optional<std::filesystem::path> found = findEntry(host, part)) {
        host = *found;
        continue;
      }
      walking = false;
    }
    host /= part;
  }
  return host;
}

std::optional<std::filesystem::path> HostResolver::mapWithSystemFolders(const WindowsPath& path) {
  if (path.drive() == 'c') SystemFolders::ensureExist();
  return map(path);
}

std::optional<std::filesystem::path> HostResolver::fromProgram(const char* text) {
  if (!text || WindowsPath::isDevicePath(text)) return std::nullopt;
  std::optional<WindowsPath> path = ProcessPaths::get().resolve(text);
  if (!path) return std::nullopt;
  return mapWithSystemFolders(*path);
}

}  // namespace plat
