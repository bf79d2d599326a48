// The first start on a new machine root killed at each of its writes, then a normal start:
// what the registry holds of the machine's seed (the adapter's driver key as the device
// installer and the scenario leave it) and of the program's access-point defaults is each
// there whole or not at all, and the normal start leaves all of it whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/ProgramHarness.h"
#include "tests/support/RegistryValues.h"
#include "tests/support/Scenarios.h"
#include "tests/support/WriteKill.h"

using testsupport::ProgramHarness;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The value names a key of HKLM holds in the database as it lies on the disk (read with
// nothing of the program running, so that nothing is completed first).
std::set<std::string> StoredNames(const std::filesystem::path& root, const std::string& path) {
  std::set<std::string> names;
  sqlite3* db = nullptr;
  const std::filesystem::path file = root / "registry.db";
  if (!std::filesystem::exists(file)) return names;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    names.insert("(the database does not open)");
    return names;
  }
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT v.folded FROM reg_values v JOIN reg_keys k ON v.key = k.id"
                         " WHERE k.hive = 'HKLM' AND k.folded_path = ?1",
                         -1, &q, nullptr) == SQLITE_OK) {
    const std::string folded = Upper(path);
    sqlite3_bind_text(q, 1, folded.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(q) == SQLITE_ROW) names.insert(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  return names;
}

struct Group {
  std::string what;
  std::string path;
  std::set<std::string> names;  // folded
};

// "whole", "none", or the names that are missing.
std::string StateOf(const std::filesystem::path& root, const Group& g) {
  const std::set<std::string> stored = StoredNames(root, g.path);
  std::vector<std::string> missing;
  for (const std::string& n : g.names) {
    if (!stored.count(n)) missing.push_back(n);
  }
  if (missing.empty()) return "whole";
  if (missing.size() == g.names.size()) return "none";
  std::string text = g.what + " without";
  for (const std::string& n : missing) text += " " + n;
  return text;
}

void FreshRoot(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  std::filesystem::create_directories(root, ec);
}

TEST(FirstStartKill, EveryWriteOfTheFirstStartLeavesEachSeedWholeOrAbsent) {
  const std::filesystem::path root = ProgramHarness::MakeSharedRoot();
  const std::string adapterKey = testsupport::kAdapterDriverKey;
  // The groups as a start that runs to its end leaves them: the adapter's driver key as the
  // installer and the scenario made it, and the access-point defaults.
  FreshRoot(root);
  writekill::Ask([&] {
    ProgramHarness h(testsupport::DefaultScenario(), root);
    h.Start("-s");
    h.Stop();
    return std::string();
  });
  std::set<std::string> seeded = {"NETCFGINSTANCEID", "DRIVERDESC", "MATCHINGDEVICEID"};
  const nlohmann::json scenario = testsupport::DefaultScenario();
  const std::set<std::string> stored = StoredNames(root, adapterKey);
  for (const auto& device : scenario["devices"]["net"]) {
    if (!device.contains("netCfgInstanceId") || !device.contains("driverKey")) continue;
    // The adapter's device is the one whose parameters the key holds.
    std::set<std::string> names;
    for (const auto& [name, value] : device["driverKey"].items()) names.insert(Upper(name));
    if (std::includes(stored.begin(), stored.end(), names.begin(), names.end()) && names.size() > 3) {
      seeded.insert(names.begin(), names.end());
      break;
    }
  }
  const std::vector<Group> groups = {
      {"the adapter's driver key", adapterKey, seeded},
      {"the access-point defaults", adapterKey + "\\ApDefault", StoredNames(root, adapterKey + "\\ApDefault")},
  };
  ASSERT_GT(groups[0].names.size(), 3u) << "no device of the scenario matches the adapter's driver key";
  ASSERT_GE(groups[1].names.size(), 30u);

  const long writes = writekill::EveryWrite(
      [&] { FreshRoot(root); },
      [&](const std::function<void()>& arm) {
        ProgramHarness h(testsupport::DefaultScenario(), root);
        arm();
        h.Start("-s");
        writekill::Disarm();
      },
      [&] {
        // As the kill left it: each group whole or absent ("old": an earlier moment of the
        // start; "new": all of it).
        std::string killed = "new";
        for (const Group& g : groups) {
          const std::string state = StateOf(root, g);
          if (state == "none") killed = killed == "new" ? "old" : killed;
          else if (state != "whole") return state;
        }
        // Then a normal start completes what the kill cut short.
        writekill::Ask([&] {
          ProgramHarness h(testsupport::DefaultScenario(), root);
          h.Start("-s");
          h.Stop();
          return std::string();
        });
        for (const Group& g : groups) {
          const std::string state = StateOf(root, g);
          if (state != "whole") return "after the next start: " + g.what + " " + state;
        }
        return killed;
      },
      4000);
  EXPECT_GT(writes, 0);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
