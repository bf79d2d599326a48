// Stored secrets that can no longer be read: the protection key replaced by another valid key,
// the service's own key gone, the current profile's protected text damaged. Each is said on
// stderr (and in the trace), the program runs and ends as usual, and not one stored byte
// changes: nothing is written over what a restored key would open again.
#include <gtest/gtest.h>

#include <openssl/rand.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"


using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace applyconfig_test {
namespace {

namespace fs = std::filesystem;

constexpr char kTraceFile[] = "C:\\Skylet_test.txt";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file the machine keeps, with its bytes; what lives only while a program runs, the
// registry (rewritten by every start) and the trace (written on purpose) left out.
std::vector<std::pair<std::string, std::string>> StoredFiles(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    const std::string relative = fs::relative(e.path(), root).string();
    if (relative.rfind("run/", 0) == 0 || relative.rfind("registry.db", 0) == 0 ||
        relative.find("Skylet_test.txt") != std::string::npos)
      continue;
    out.emplace_back(relative, ReadAll(e.path()));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The file under the root whose name ends so, and that holds the text.
fs::path FindFile(const fs::path& root, const std::string& ending, const std::string& holding = "") {
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (!e.is_regular_file() || name.size() < ending.size() ||
        name.compare(name.size() - ending.size(), ending.size(), ending) != 0)
      continue;
    if (holding.empty() || ReadAll(e.path()).find(holding) != std::string::npos) return e.path();
  }
  return {};
}

const KeyValues kProfile = {{"CurProfile", "Home"}, {"SSID", "Lindqvist-Home"}, {"NetworkType", "1"},
                            {"AuthMode", "7"},      {"CipherMode", "6"},        {"WPAPSK", "amber-lantern-42"}};

// A run that leaves a machine with a current profile connected through the service (so the
// service keeps its key sealed), WPS settings with a PIN and a key, and the trace switched on.
void MakeMachine(const fs::path& root) {
  RunInFreshProcess([&] {
    ProgramHarness h(testsupport::DefaultScenario(), root);
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nOpenFile=1\r\n");
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    ServiceWatch service;
    WriteConfig(kProfile);
    WriteWps("Common", {{"NumberofProfile", "1"}, {"PinCode", "12345670"}});
    WriteWps("Profile0", {{"SSID", "Haverford"}, {"KeyLength", "21"}, {"Key", "copper kettle morning"}});
    Reapply(h);
    h.Advance(3000);
    ASSERT_EQ(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
    h.Command(ID_TRAY_EXIT);
    ASSERT_FALSE(h.Running());
  });
}

struct Case {
  const char* what;
  std::function<void(const fs::path& root)> damage;
  std::vector<std::string> said;  // each on stderr
  bool inTrace;                   // the first one in the trace file as well
  bool wpsSaveRefused;            // a save of the WPS settings is refused, the file left
};

void ReplaceUserKey(const fs::path& root) {
  const fs::path key = FindFile(root / "keys", ".key");
  ASSERT_FALSE(key.empty());
  std::string bytes = ReadAll(key);
  ASSERT_EQ(bytes.size(), 40u);
  // Another key of the same form: its header kept, 32 new random bytes.
  ASSERT_EQ(RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()) + 8, 32), 1);
  WriteAll(key, bytes);
}

void RemoveServiceKey(const fs::path& root) {
  ASSERT_TRUE(fs::remove(root / "wlansvc" / "keyatrest.key"));
}

// One digit in the middle of the current profile's protected key changed: the text still
// starts as the platform's blobs do, and its tag no longer holds.
void DamageCurrentKey(const fs::path& root) {
  const fs::path station = FindFile(root, "_sta", "WPAPSK=");
  ASSERT_FALSE(station.empty());
  std::string text = ReadAll(station);
  const std::size_t at = text.find("WPAPSK=") + 7 + 40;
  ASSERT_LT(at, text.size());
  text[at] = text[at] == '0' ? '1' : '0';
  WriteAll(station, text);
}

TEST(DamagedSecrets, EachIsSaidAndNothingStoredChanges) {
  const Case cases[] = {
      {"the protection key replaced by another", ReplaceUserKey,
       {"is not the key the values protected here were made with",
        "the stored \"WPAPSK\" of profile \"Home\" cannot be read",
        "the stored \"PinCode\" of the WPS settings cannot be read"},
       false, true},
      {"the service's key missing", RemoveServiceKey,
       {"wlan service key", "is missing, and profiles protected with it may exist", "changes are refused"},
       false, false},
      {"the current profile's key damaged", DamageCurrentKey,
       {"the stored \"WPAPSK\" of profile \"Home\" cannot be read"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path root = ProgramHarness::MakeSharedRoot();
    MakeMachine(root);
    c.damage(root);
    const auto before = StoredFiles(root);
    RunInFreshProcess([&] {
      ProgramHarness h(testsupport::DefaultScenario(), root);
      ::testing::internal::CaptureStderr();
      h.Start("-s");
      ASSERT_TRUE(h.Running());
      ServiceWatch service;
      Reapply(h);
      h.Advance(6000);
      EXPECT_NE(service.ConnectedSsid(), std::optional<std::string>("Lindqvist-Home"));
      // The next save of the WPS settings is refused rather than written without the secrets.
      if (c.wpsSaveRefused) {
        EXPECT_FALSE(SaveWpsCredentials(0));
      }
      h.Command(ID_TRAY_EXIT);
      ASSERT_FALSE(h.Running());
      EXPECT_EQ(h.ExitCode(), 0);
      const std::string err = ::testing::internal::GetCapturedStderr();
      for (const std::string& line : c.said) EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
      // One line per problem, not one per re-apply.
      for (const std::string& line : c.said) {
        const std::size_t first = err.find(line);
        if (first != std::string::npos) {
          EXPECT_EQ(err.find(line, first + 1), std::string::npos) << line;
        }
      }
      if (c.inTrace) {
        const std::string trace = h.ReadFile(kTraceFile).value_or("");
        EXPECT_NE(trace.find(c.said.front()), std::string::npos) << trace;
      }
    });
    EXPECT_EQ(StoredFiles(root), before) << "a stored byte changed";
    std::error_code ec;
    fs::remove_all(root, ec);
  }
}

}  // namespace
}  // namespace applyconfig_test
