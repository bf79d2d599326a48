#include "platform/files/HostResolver.h"

#include <system_error>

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
}  // namespace

std::optional<std::filesystem::path> HostResolver::findEntry(const std::filesystem::path& folder,
                                                             const std::string& name) {
  std::error_code ec;
  std::filesystem::path exact = folder / name;
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  std::optional<std::string> best;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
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
    std::filesystem::create_directories(host, ec);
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
