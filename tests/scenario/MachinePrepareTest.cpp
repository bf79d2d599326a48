// What the program checks before anything starts: the machine root, the registry database and
// the scenario. Each problem is one line naming what is wrong; nothing stored is changed.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/machine/Machine.h"
#include "sim/core/MachineRoot.h"
#include "sim/core/Scenario.h"

namespace {

namespace fs = std::filesystem;

// Runs plat::PrepareMachine against a temporary directory per test and compares the problem line
// and the notices it gives with the expected text. The fixture points sim::MachineRoot at a root
// inside that directory, and prepare() collects both outputs for the test body to check. The
// machine root, the current scenario and SKYLET_SCENARIO belong to the whole process, so TearDown
// resets them before the next test. One test starts the built program through the shell instead
// and reads its stderr from a file.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the next prepare() finds the
// whole text on disk. It creates no directories: tests that write below root_ create that
// directory first.
void WriteAll(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

class MachinePrepare : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the generated name over the X's in place, so it needs a modifiable string,
    // and base holds the real path only after the call.
    std::string base = (fs::temp_directory_path() / "skylet-prepare-XXXXXX").string();
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    dir_ = base;
    // Only the path is set, the directory is not made, so a test starts with a root that
    // PrepareMachine has to create.
    root_ = dir_ / "machine";
    sim::MachineRoot::set(root_);
    ::unsetenv("SKYLET_SCENARIO");
  }
  void TearDown() override {
    ::unsetenv("SKYLET_SCENARIO");
    sim::MachineRoot::set({});
    // A scenario that prepare() loaded stays current in the process; without this the next test
    // could start with the last one's machine.
    sim::Scenario::set(sim::Scenario::embeddedDefault());
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Both outputs are emptied first, so a test may call this several times and compare the exact
  // result of the last call. The short default wait keeps a test from hanging long on a locked
  // database.
  bool prepare(std::chrono::milliseconds wait = std::chrono::milliseconds(50)) {
    problem_.clear();
    notices_.clear();
    return plat::PrepareMachine(&problem_, [this](const std::string& n) { notices_.push_back(n); },
                                wait);
  }
  // Written beside root_, not in it, so the file is found only through the environment variable. A
  // second call replaces the text of the first.
  void useScenario(const std::string& text) {
    fs::path file = dir_ / "scenario.json";
    WriteAll(file, text);
    ::setenv("SKYLET_SCENARIO", file.c_str(), 1);
  }

  fs::path dir_;
  fs::path root_;
  std::string problem_;
  std::vector<std::string> notices_;
};

TEST_F(MachinePrepare, AFreshRootWithNoScenarioNamedRunsTheDefaultMachine) {
  ASSERT_TRUE(prepare()) << problem_;
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(fs::exists(root_ / "registry.db"));
  EXPECT_EQ(sim::Scenario::current(), sim::Scenario::embeddedDefault());
  // An empty source marks the built-in default; after a file is loaded the source is that file's
  // path, as the sample test checks.
  EXPECT_TRUE(sim::Scenario::source().empty());
}

TEST_F(MachinePrepare, ARootThatCannotBeCreatedIsNamed) {
  // A plain file in the place of the parent directory makes the creation fail for every user, even
  // root, which a permission bit would not.
  WriteAll(dir_ / "plain-file", "x");
  sim::MachineRoot::set(dir_ / "plain-file" / "machine");
  ASSERT_FALSE(prepare());
  // rfind with position 0 matches only at the start. The text after the parenthesis is left open
  // because it holds the detailed reason.
  EXPECT_EQ(problem_.rfind("machine root " + (dir_ / "plain-file" / "machine").string() +
                               ": cannot be created (",
                           0),
            0u)
      << problem_;
  EXPECT_EQ(ReadAll(dir_ / "plain-file"), "x");
}

TEST_F(MachinePrepare, ADatabaseThatIsNoDatabaseIsToldAndKeptAsItIs) {
  fs::create_directories(root_);
  const std::string garbage(4096, 'Z');
  WriteAll(root_ / "registry.db", garbage);
  ASSERT_FALSE(prepare());
  EXPECT_EQ(problem_, (root_ / "registry.db").string() +
                          ": not a registry database (file is not a database); move it aside to "
                          "start with a new registry");
  EXPECT_EQ(ReadAll(root_ / "registry.db"), garbage);
}

TEST_F(MachinePrepare, ALockedDatabaseIsWaitedForWithANoticeThenGivenUp) {
  // The first call makes the database, so that there is one to lock.
  ASSERT_TRUE(prepare()) << problem_;
  // Another program holds the write lock and does not let go.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((root_ / "registry.db").c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first statement that
  // touches the database.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
  // The wait of 100 ms is told as 1 s in both the notice and the problem.
  EXPECT_FALSE(prepare(std::chrono::milliseconds(100)));
  ASSERT_EQ(notices_.size(), 1u);
  EXPECT_EQ(notices_[0], (root_ / "registry.db").string() +
                             " is locked by another program; waiting up to 1 s");
  EXPECT_EQ(problem_, (root_ / "registry.db").string() +
                          ": the registry database stayed locked by another program for 1 s");
  sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // With the lock released the same database is accepted, so giving up has not spoiled it.
  EXPECT_TRUE(prepare()) << problem_;
}

TEST_F(MachinePrepare, ANamedScenarioThatCannotBeReadStopsTheStartInsteadOfTheDefault) {
  ::setenv("SKYLET_SCENARIO", (dir_ / "missing.json").c_str(), 1);
  ASSERT_FALSE(prepare());
  EXPECT_EQ(problem_, (dir_ / "missing.json").string() + ": no such file");

  useScenario("{ this is not json");
  ASSERT_FALSE(prepare());
  EXPECT_EQ(problem_.rfind((dir_ / "scenario.json").string() + ": not JSON: ", 0), 0u) << problem_;
}

TEST_F(MachinePrepare, TheMachineRootsOwnScenarioIsCheckedToo) {
  fs::create_directories(root_);
  // SetUp cleared SKYLET_SCENARIO, so the file in the root is the one that gets read.
  WriteAll(root_ / "scenario.json", R"({"os": {"wow64": "yes"}})");
  ASSERT_FALSE(prepare());
  EXPECT_EQ(problem_, (root_ / "scenario.json").string() +
                          ": os.wow64: expected true or false, got \"yes\"");
}

TEST_F(MachinePrepare, ANetworkTheRadioCannotCarryIsToldWithItsPlace) {
  struct Case {
    const char* network;
    const char* reason;
  };
  // These values have the right form but make no usable network: channel 15 lies within the 1-196
  // the format accepts, yet no band has it. The path therefore ends at the network, not at a
  // member.
  const Case cases[] = {
      {R"({"id": "x", "bssid": "00-11-22-33-44-55", "channel": 15})", "channel 15 is in no band"},
      {R"({"id": "x", "bssid": "00-11-22-33-44-55",
           "security": {"type": "wep", "keys": ["", "B3A41C77E2"], "keyIndex": 0}})",
       "the WEP transmit key is not set"},
      {R"({"id": "x", "bssid": "00-11-22-33-44-55", "security": {"type": "wpa2-psk"}})",
       "a passphrase has 8 to 63 characters"},
  };
  for (const Case& c : cases) {
    // A good network comes first, so the bad one must be reported with index 1.
    useScenario(R"({"world": {"networks": [{"id": "ok", "bssid": "00-11-22-33-44-00"}, )" +
                std::string(c.network) + "]}}");
    EXPECT_FALSE(prepare()) << c.network;
    EXPECT_EQ(problem_, (dir_ / "scenario.json").string() + ": world.networks[1]: " + c.reason);
  }
}

// The program as a user starts it: the reason on stderr, one line, and a failing exit status.
TEST_F(MachinePrepare, TheProgramStopsWithOneLineAndAFailingStatus) {
  useScenario(R"({"world": {"networks": [{"id": "x", "bssid": "00-11-22-33-44-55", "channel": "six"}]}})");
  fs::path err = dir_ / "stderr.txt";
  // The child process does not share sim::MachineRoot, so the root goes in its environment;
  // SKYLET_SCENARIO is inherited from this process.
  std::string command = "SKYLET_MACHINE='" + root_.string() + "' SKYLET_DISPLAY=headless '" +
                        std::string(SKYLET_PROGRAM) + "' 2>'" + err.string() + "' >/dev/null";
  int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only after a normal exit, so this has to hold first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(err), "skylet: " + (dir_ / "scenario.json").string() +
                              ": world.networks[0].channel: expected an integer 1-196, got \"six\"\n");
}

// Every sample the documentation offers loads, and the machine it describes starts.
TEST_F(MachinePrepare, EverySampleScenarioLoads) {
  int samples = 0;
  for (const auto& entry : fs::directory_iterator(SKYLET_SAMPLES)) {
    if (entry.path().extension() != ".json") continue;
    ++samples;
    ::setenv("SKYLET_SCENARIO", entry.path().c_str(), 1);
    // The samples share one root_, so from the second on each starts on the registry already
    // there.
    EXPECT_TRUE(prepare()) << problem_;
    EXPECT_EQ(sim::Scenario::source(), entry.path());
  }
  // Without a minimum count, a directory holding no samples would pass without checking anything.
  EXPECT_GE(samples, 3);
}

}  // namespace
