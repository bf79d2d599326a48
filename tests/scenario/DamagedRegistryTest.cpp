// The program started on a registry it cannot use as it is: one line on stderr saying which
// file and why, a failing exit status, and not a byte of what is stored changed (no log file
// left behind for the next start to trip over). A registry of zero bytes is made anew, and
// the start says so.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/machine/Machine.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"
#include "sim/registry/RegistryStore.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below the root with its bytes.
std::map<std::string, std::string> Stored(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = ReadAll(e.path());
  }
  return files;
}

// Sets or clears the immutable attribute; false where the file system has none.
bool Immutable(const fs::path& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

struct DamageCase {
  const char* name;
  // Damages the root (which holds a working registry unless the case removes it); false
  // when the case cannot be made here (the test is skipped then).
  std::function<bool(const fs::path& root, std::string* user)> damage;
  // The line after "skylet: <root>/registry.db: ".
  const char* line;
  std::function<void(const fs::path& root)> undo;
};

class DamagedRegistry : public testing::TestWithParam<DamageCase> {
 protected:
  void SetUp() override {
    std::string base = (fs::temp_directory_path() / "skylet-damaged-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    dir_ = base;
    ::chmod(dir_.c_str(), 0755);
    root_ = dir_ / "machine";
  }
  void TearDown() override {
    if (GetParam().undo) GetParam().undo(root_);
    ::umount2(root_.c_str(), MNT_DETACH);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Runs the program on the root as user ("" for this one); its stderr and exit status.
  int run(const std::string& user, std::string* err) {
    const fs::path errFile = dir_ / "stderr.txt";
    const std::string as = user.empty() ? "" : "setpriv --reuid=" + user + " --regid=" + user + " --clear-groups ";
    const std::string command = "SKYLET_MACHINE='" + root_.string() + "' SKYLET_DISPLAY=headless " + as +
                                "timeout 60 '" + std::string(SKYLET_PROGRAM) + "' -s 2>'" + errFile.string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    *err = ReadAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  fs::path root_;
};

// A working registry made the way the program makes it.
bool MakeRegistry(const fs::path& root) {
  sim::MachineRoot::set(root);
  std::string problem;
  const bool ok = plat::PrepareMachine(&problem, nullptr);
  // The store lets go of the database (folding its log into it) before the case is made.
  sim::MachineRoot::set(root.string() + ".elsewhere");
  sim::RegistryStore::get().databasePath();
  sim::MachineRoot::set({});
  std::error_code ec;
  fs::remove_all(root.string() + ".elsewhere", ec);
  return ok && fs::exists(root / "registry.db");
}

TEST_P(DamagedRegistry, StopsTheStartWithOneLineAndChangesNothing) {
  const DamageCase& c = GetParam();
  std::string user;
  if (!c.damage(root_, &user)) GTEST_SKIP() << "this machine cannot make the case";
  const auto before = Stored(root_);
  std::string err;
  const int status = run(user, &err);
  EXPECT_NE(status, 0);
  EXPECT_EQ(err, "skylet: " + (root_ / "registry.db").string() + ": " + c.line + "\n");
  if (c.undo) c.undo(root_);
  const auto after = Stored(root_);
  EXPECT_TRUE(after == before) << "a stored byte changed, or a file was left behind: " << after.size() << " files, "
                               << before.size() << " before";
  for (const auto& [name, bytes] : after) EXPECT_EQ(before.count(name) ? before.at(name) == bytes : false, true) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRegistry,
    testing::Values(
        DamageCase{"NotADatabase",
                   [](const fs::path& root, std::string*) {
                     fs::create_directories(root);
                     std::ofstream(root / "registry.db", std::ios::binary) << std::string(4096, 'Z');
                     return true;
                   },
                   "not a registry database (file is not a database); move it aside to start with a new registry",
                   nullptr},
        DamageCase{"ImmutableFile",
                   [](const fs::path& root, std::string*) {
                     return MakeRegistry(root) && Immutable(root / "registry.db", true);
                   },
                   "the registry database cannot be written (Operation not permitted); make it writable for this "
                   "user",
                   [](const fs::path& root) { Immutable(root / "registry.db", false); }},
        DamageCase{"ReadOnlyForThisUser",
                   [](const fs::path& root, std::string* user) {
                     // Another user's database, readable to all: this user may read it, not write it.
                     if (::geteuid() != 0 || !MakeRegistry(root)) return false;
                     ::chmod(root.c_str(), 0777);
                     ::chmod((root / "registry.db").c_str(), 0644);
                     *user = "65534";
                     return true;
                   },
                   "the registry database cannot be written (Permission denied); make it writable for this user",
                   nullptr},
        DamageCase{"FullDisk",
                   [](const fs::path& root, std::string*) {
                     // A disk too small for the first start's registry.
                     fs::create_directories(root);
                     return ::mount("tmpfs", root.c_str(), "tmpfs", 0, "size=16k") == 0;
                   },
                   "the registry database cannot be used (disk I/O error: No space left on device)",
                   nullptr}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// A database of zero bytes holds nothing to lose: a new registry is made, and the start says so.
TEST(EmptyRegistry, IsMadeAnewWithANotice) {
  std::string base = (fs::temp_directory_path() / "skylet-empty-XXXXXX").string();
  ASSERT_NE(::mkdtemp(base.data()), nullptr);
  const fs::path root = fs::path(base) / "machine";
  fs::create_directories(root);
  std::ofstream(root / "registry.db", std::ios::binary).flush();
  sim::MachineRoot::set(root);
  std::string problem;
  std::vector<std::string> notices;
  EXPECT_TRUE(plat::PrepareMachine(&problem, [&](const std::string& n) { notices.push_back(n); })) << problem;
  EXPECT_EQ(notices, std::vector<std::string>{(root / "registry.db").string() +
                                              ": the registry database was empty; a new registry was made"});
  sim::MachineRoot::set({});
  std::error_code ec;
  fs::remove_all(base, ec);
}

// What the program makes in the root is its user's alone.
TEST(PrivateRegistry, TheDatabaseAndItsLogsAreTheUsersAlone) {
  std::string base = (fs::temp_directory_path() / "skylet-private-XXXXXX").string();
  ASSERT_NE(::mkdtemp(base.data()), nullptr);
  const fs::path root = fs::path(base) / "machine";
  ASSERT_TRUE(MakeRegistry(root));
  for (const char* name : {"registry.db", "registry.db-wal", "registry.db-shm"}) {
    struct stat st {};
    if (::stat((root / name).c_str(), &st) != 0) continue;
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
  }
  struct stat st {};
  ASSERT_EQ(::stat(root.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "the machine root";
  std::error_code ec;
  fs::remove_all(base, ec);
}

}  // namespace
