/*
 * Settles on one root folder, makes it on demand and replaces files through a temporary that is
 * renamed into place. path(), set() and check() share g_root under g_rootMutex; an empty g_root
 * means the default is chosen at the next use. set() also moves a generation counter, which
 * RootSeen reads without the lock. Temporaries carry their writer's pid, so
 * RemoveStaleTemporaries() can tell a leftover from one still in use; the name built in Replace()
 * and the parsing in TemporaryOwner() must stay in step.
 */
#include "sim/core/MachineRoot.h"
#include "sim/core/StaleTemporaries.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace sim {

namespace {
std::mutex g_rootMutex;
std::filesystem::path g_root;
std::atomic<unsigned> g_rootGeneration{0};
// The root's folder was made (or found) since the root was last set. The root is asked for on
// every file and registry access, some of them on every window message: it is made once, not
// looked up on the disk each time.
bool g_rootMade = false;

// A variable set to an empty string counts as unset. With none of the three set, the root is
// /tmp/.local/share/skylet/machine.
std::filesystem::path defaultRoot() {
  if (const char* env = std::getenv("SKYLET_MACHINE"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "skylet" / "machine";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/tmp") / ".local" / "share" / "skylet" /
         "machine";
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
}  // namespace

namespace {
// The machine root is its user's own: a root this program makes is open to that user alone
// (the folders above it are made as the user's defaults have them).
void MakeRootFolder(const std::filesystem::path& root, std::error_code& ec) {
  if (std::filesystem::exists(root, ec)) return;
  if (!root.parent_path().empty()) std::filesystem::create_directories(root.parent_path(), ec);
  if (ec) return;
  if (::mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) ec = std::error_code(errno, std::generic_category());
}
}  // namespace

std::filesystem::path MachineRoot::path() {
  std::lock_guard lock(g_rootMutex);
  if (g_root.empty()) {
    g_root = defaultRoot();
    g_rootMade = false;
  }
  if (!g_rootMade) {
    std::error_code ec;
    MakeRootFolder(g_root, ec);
    // After a failure the flag stays false, so the next call tries again; the path is returned all
    // the same.
    g_rootMade = !ec;
  }
  return g_root;
}

void MachineRoot::set(const std::filesystem::path& root) {
  std::lock_guard lock(g_rootMutex);
  g_root = root;
  g_rootMade = false;
  // The path changes before the counter moves, so whoever sees the new generation gets the new
  // path from path().
  g_rootGeneration.fetch_add(1, std::memory_order_release);
}

unsigned MachineRoot::generation() { return g_rootGeneration.load(std::memory_order_acquire); }

bool RootSeen::stillSame() {
  // The generation is read before the path. Should a set() land between the two, the newer path is
  // stored with the older number and the next call compares paths again; in the other order that
  // change could go unnoticed.
  const unsigned generation = MachineRoot::generation();
  if (seen_ && generation == generation_) return true;
  std::filesystem::path root = MachineRoot::path();
  const bool same = seen_ && root == path_;
  seen_ = true;
  generation_ = generation;
  path_ = std::move(root);
  return same;
}

namespace {

// The writer's pid in a temporary's name: ".<file>.tmp.<pid>.<n>" (WriteFileAtomic) or
// "<file>.new.<pid>.<n>" (a key being created); 0 when the name is none of these.
long TemporaryOwner(const std::string& name) {
  // For ".hive.tmp.4321.7" the marker is found at 5, the rest is "4321.7", and its dot splits pid
  // 4321 from count 7. "hive.tmp.4321.7" is refused for want of the leading dot.
  for (const std::string_view marker : {std::string_view(".tmp."), std::string_view(".new.")}) {
    const std::size_t at = name.rfind(marker);
    if (at == std::string::npos || at == 0) continue;
    if (marker == ".tmp." && name[0] != '.') continue;
    const std::string_view rest = std::string_view(name).substr(at + marker.size());
    const std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size()) continue;
    const std::string_view pid = rest.substr(0, dot);
    const std::string_view count = rest.substr(dot + 1);
    auto digits = [](std::string_view t) {
      // Eighteen digits fit a 64-bit long, so stol() below cannot overflow. An empty text would
      // pass, hence the earlier test of the dot's place.
      return t.size() <= 18 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(count)) continue;
    return std::stol(std::string(pid));
  }
  return 0;
}

}  // namespace

void RemoveStaleTemporaries() {
  const std::filesystem::path root = MachineRoot::path();
  std::error_code ec;
  const auto options = std::filesystem::directory_options::skip_permission_denied;
  for (auto it = std::filesystem::recursive_directory_iterator(root, options, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
    const long owner = TemporaryOwner(it->path().filename().string());
    // Zero must not reach kill(), which takes it as the caller's own process group. Signal 0 sends
    // nothing and only asks whether the process exists; EPERM means it does, under another user.
    if (owner <= 0) continue;
    // A writer that still runs may be about to rename its temporary into place.
    if (owner == ::getpid() || ::kill(static_cast<pid_t>(owner), 0) == 0 || errno == EPERM)
      continue;
    std::error_code ignored;
    std::filesystem::remove(it->path(), ignored);
  }
}

std::filesystem::path MachineRoot::folder(std::string_view relative) {
  // relative must not begin with a slash: the / operator would then drop the root.
  std::filesystem::path p = path() / std::filesystem::path(relative);
  std::error_code ec;
  MakePrivateFolders(p, ec);
  return p;
}

// Climbs to the nearest folder that exists, then makes the missing ones on the way back: with only
// /r there, /r/a/b makes /r/a first. The climb also stops at an empty parent or at "/", its own
// parent.
bool MakePrivateFolders(const std::filesystem::path& folder, std::error_code& ec) {
  std::error_code ignored;
  if (std::filesystem::is_directory(folder, ignored)) {
    ec.clear();
    return true;
  }
  const std::filesystem::path parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !MakePrivateFolders(parent, ec)) return false;
  const int made = ::mkdir(folder.c_str(), 0700);
  // Kept at once, since is_directory() below may change errno.
  const int error = errno;
  // Another thread or process may have made it meanwhile.
  if (made == 0 || (error == EEXIST && std::filesystem::is_directory(folder, ignored))) {
    ec.clear();
    return true;
  }
  ec = std::error_code(error == EEXIST ? ENOTDIR : error, std::generic_category());
  return false;
}

// path() drops the reason when the root cannot be made, so this makes it by itself and keeps the
// error. Only the copy of the root is taken under the lock, so the disk work holds up no other
// thread.
std::optional<std::string> MachineRoot::check() {
  std::filesystem::path root;
  {
    std::lock_guard lock(g_rootMutex);
    if (g_root.empty()) g_root = defaultRoot();
    root = g_root;
  }
  std::error_code ec;
  MakeRootFolder(root, ec);
  if (ec) return "machine root " + root.string() + ": cannot be created (" + ec.message() + ")";
  if (!std::filesystem::is_directory(root, ec)) {
    return "machine root " + root.string() + ": is not a folder";
  }
  // A file of our own, made and removed, is the one sure test that the folder takes writes.
  std::filesystem::path probe = root / (".write-test." + std::to_string(::getpid()));
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    return "machine root " + root.string() + ": cannot be written (" +
           std::error_code(errno, std::generic_category()).message() + ")";
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

namespace {

bool Replace(const std::filesystem::path& file, std::string_view bytes, int mode, bool sync) {
  static std::atomic<unsigned> counter{0};
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::ostringstream name;
  // Pid and counter keep processes and threads from sharing a temporary. It lies in the target's
  // own folder because rename() does not work across filesystems.
  name << "." << file.filename().string() << ".tmp." << ::getpid() << "." << counter++;
  std::filesystem::path temp = dir / name.str();
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;
  // Flushed before the rename; otherwise a crash could leave the new name on contents that did not
  // reach the disk.
  bool ok = writeAll(fd, bytes) && (!sync || ::fsync(fd) == 0);
  int saved = errno;
  ok = (::close(fd) == 0) && ok;
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    saved = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = saved;
    return false;
  }
  if (!sync) return true;
  // The rename is a change to the folder, so the folder is flushed too for the new name to outlast
  // a power cut.
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, int mode) {
  return Replace(file, bytes, mode, true);
}

bool ReplaceFileUnsynced(const std::filesystem::path& file, std::string_view bytes, int mode) {
  return Replace(file, bytes, mode, false);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  // An empty file gives an empty string, not nullopt: inserting nothing sets a fail bit on out
  // only, which is not tested.
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace sim
