#include "platform/profile/ProfileSnapshot.h"

#include <sys/stat.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/profile/HostChangeWatch.h"
#include "platform/profile/ProfileFile.h"

namespace plat {

namespace {

// What tells one state of a file from another without reading it. A file replaced by a
// rename has a new inode; one written in place a new size or modification time.
struct Stamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;

  bool operator==(const Stamp& o) const {
    return std::tie(exists, device, inode, size, modifiedNs, changedNs) ==
           std::tie(o.exists, o.device, o.inode, o.size, o.modifiedNs, o.changedNs);
  }
};

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

Stamp StampOf(const std::filesystem::path& file) {
  struct stat st {};
  Stamp s;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedNs = Nanoseconds(st.st_mtim);
  s.changedNs = Nanoseconds(st.st_ctim);
  return s;
}

// File times are coarse (a tick of the kernel's clock): two writes of the same size within
// one tick leave the same stamp. A snapshot is trusted only when the file's last change was
// clearly before the snapshot was read; a file that is still being written is read again.
constexpr std::int64_t kSettledNs = 1000000000;

std::int64_t HostNowNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return Nanoseconds(now);
}

struct Kept {
  Stamp stamp;
  std::int64_t readAtNs = 0;
  std::shared_ptr<const ProfileSnapshot> snapshot;
  std::uint64_t used = 0;
  // Taken before the stamp: while its folder stays quiet the file is as it was read.
  std::uint64_t quietFrom = 0;

  bool holds(const Stamp& now) const {
    if (!(stamp == now)) return false;
    return !now.exists || std::max(now.modifiedNs, now.changedNs) + kSettledNs < readAtNs;
  }
};

// The program reads a handful of files over and over; a bound keeps a long run over many
// profile files from holding them all.
constexpr std::size_t kKeptFiles = 32;

struct Cache {
  std::mutex mutex;
  std::map<std::filesystem::path, Kept> files;
  std::uint64_t uses = 0;
};

Cache& TheCache() {
  static Cache* cache = new Cache();
  return *cache;
}

}  // namespace

ProfileSnapshot::ProfileSnapshot(std::optional<std::string> text)
    : text_(text ? std::move(*text) : std::string()), exists_(text.has_value()), ini_(text_) {
  const auto& lines = ini_.lines();
  std::unordered_map<std::string, std::size_t>* keys = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == IniLine::Kind::Section) {
      // A repeated header starts a section no lookup reaches: the first of the name wins.
      auto [at, fresh] = sections_.emplace(IniText::foldedName(lines[i].name), i);
      keys = fresh ? &keys_[i] : nullptr;
    } else if (lines[i].kind == IniLine::Kind::Entry && keys) {
      keys->emplace(IniText::foldedName(lines[i].name), i);
    }
  }
}

std::optional<std::size_t> ProfileSnapshot::findSection(std::string_view name) const {
  auto it = sections_.find(IniText::foldedName(name));
  if (it == sections_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::size_t> ProfileSnapshot::findKey(std::size_t header, std::string_view key) const {
  auto section = keys_.find(header);
  if (section == keys_.end()) return std::nullopt;
  auto it = section->second.find(IniText::foldedName(key));
  if (it == section->second.end()) return std::nullopt;
  return it->second;
}

std::shared_ptr<const ProfileSnapshot> ProfileSnapshot::of(const std::filesystem::path& file,
                                                            std::uint64_t* heldFrom) {
  std::uint64_t ignored = 0;
  if (!heldFrom) heldFrom = &ignored;
  *heldFrom = 0;
  Cache& cache = TheCache();
  HostChangeWatch& changes = HostChangeWatch::get();
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.files.find(file);
    if (it != cache.files.end() && changes.quietSince(it->second.quietFrom)) {
      it->second.used = ++cache.uses;
      *heldFrom = it->second.quietFrom;
      return it->second.snapshot;
    }
  }
  // The watch and the stamp are taken before the read: a change during the read shows at
  // the next call.
  const std::uint64_t quietFrom = changes.watch(file.parent_path());
  const std::int64_t readAt = HostNowNs();
  const Stamp stamp = StampOf(file);
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.files.find(file);
    if (it != cache.files.end() && it->second.holds(stamp)) {
      it->second.used = ++cache.uses;
      it->second.quietFrom = quietFrom;
      *heldFrom = quietFrom;
      return it->second.snapshot;
    }
  }
  auto snapshot = std::make_shared<const ProfileSnapshot>(stamp.exists ? ProfileFile::read(file) : std::nullopt);
  std::lock_guard lock(cache.mutex);
  if (cache.files.size() >= kKeptFiles && !cache.files.count(file)) {
    auto oldest = cache.files.begin();
    for (auto it = cache.files.begin(); it != cache.files.end(); ++it) {
      if (it->second.used < oldest->second.used) oldest = it;
    }
    cache.files.erase(oldest);
  }
  cache.files[file] = Kept{stamp, readAt, snapshot, ++cache.uses, quietFrom};
  *heldFrom = quietFrom;
  return snapshot;
}

void ProfileSnapshot::forget(const std::filesystem::path& file) {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.files.erase(file);
}

}  // namespace plat
