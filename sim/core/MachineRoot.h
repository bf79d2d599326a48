// The machine root: the one folder where everything the simulated machine keeps lives (the
// registry hives, the drives, the Native Wifi profile store, keys, certificate stores, the
// scenario). Default under $XDG_DATA_HOME, overridable with SKYLET_MACHINE; tests set it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

class MachineRoot {
 public:
  // The root folder, created on first use.
  static std::filesystem::path path();
  // Points the machine at another root (tests, the fixture). Empty: back to the default.
  static void set(const std::filesystem::path& root);
  // Changes with every set(): who keeps what they found under the root can tell, without a
  // copy of the path, that the machine moved.
  static unsigned generation();
  // A folder under the root, created when missing (0700, as MakePrivateFolders makes them).
  static std::filesystem::path folder(std::string_view relative);
  // Whether the root exists (made when missing) and takes new files: nullopt, else one line
  // naming the folder and the system's reason. Nothing in the root is changed.
  static std::optional<std::string> check();
};

// The root something was built under, for who rebuilds when the machine moves. Telling costs
// no copy of the path while the root has not been set again; a root set again to the same
// folder is still the same root.
class RootSeen {
 public:
  // Whether the root is the one seen at the last call (never at the first); either way the
  // current root is the one seen from now on.
  bool stillSame();

 private:
  bool seen_ = false;
  unsigned generation_ = 0;
  std::filesystem::path path_;
};

// What the machine keeps is its user's own: the folders made under the root are open to that
// user alone (0700), and so are the files written there (0600) unless a caller says otherwise.
// Makes the folder and each missing one above it, each 0700; a folder that exists keeps its
// mode. False on failure, with ec saying why.
bool MakePrivateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Replaces a file atomically: a temporary beside it, written and flushed, then renamed over
// the old one (and the folder flushed), so a crash leaves the old or the new file, never a
// torn one. mode applies to the new file. Returns false on any failure (errno kept).
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes, int mode = 0600);
// The same replacement without waiting for the disk: for files that describe the running
// processes only (a crash makes them stale anyway), which are rewritten whenever a window
// comes or goes and must not hold up the program's start.
bool ReplaceFileUnsynced(const std::filesystem::path& file, std::string_view bytes, int mode = 0600);
// Whole file, or nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace sim
