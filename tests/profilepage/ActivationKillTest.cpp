// An activation from the Profile page killed at each of its writes, then a normal start: the
// station file names the old profile over the old profile's keys, or the new one over the
// new one's, and the new profile's "ActiveTime" stamp is new only when the station file is.
#include <gtest/gtest.h>

#include "controller/CoreGlobals.h"
#include "res/resource.h"
#include "tests/profilepage/ProfilePageDriver.h"
#include "tests/support/RootSnapshot.h"
#include "tests/support/Scenarios.h"
#include "tests/support/WriteKill.h"

using testsupport::ProgramHarness;

namespace profilepage_test {
namespace {

constexpr const char* kOldStamp = "2024, 1, 1, 0, 0, 0";
constexpr const char* kNewStamp = "2024, 2, 2, 0, 0, 0";

// What the station file and the profiles hold, as "old", "new" or the mix found.
std::string StoredActivation() {
  const std::string current = StationKey("CurProfile");
  const std::string ssid = StationKey("SSID");
  const std::string stamp = ProfileKey("New", "ActiveTime");
  if (current == "Old" && ssid == "Lindqvist-Home" && stamp == kNewStamp) return "old";
  if (current == "New" && ssid == "Bramble Cafe" && StationKey("WSC") == "0" &&
      StationKey("AuthMode") == "0")
    return "new";
  return "CurProfile " + current + " over SSID " + ssid + ", New's stamp " + stamp;
}

TEST(ActivationKill, EveryWriteOfAnActivationLeavesTheOldOrTheNewProfile) {
  const std::filesystem::path root = ProgramHarness::MakeSharedRoot();
  const std::string made = writekill::Ask([&] {
    ProgramHarness h(testsupport::DefaultScenario(), root);
    h.Start("-s");
    WriteProfile("Old", kHome, kOldStamp);
    WriteProfile("New", kCafe, kNewStamp);
    OpenWindow(h);
    ActivateAndWait(h, "Old", 4000);
    // The old activation stamped "Old"; "New" keeps its stamp until it is activated.
    const std::string state = StoredActivation();
    h.Stop();
    return state;
  });
  ASSERT_EQ(made, "old");
  testsupport::RootSnapshot snapshot(root);
  snapshot.take();
  const long writes = writekill::EveryWrite(
      [&] { snapshot.restore(); },
      [&](const std::function<void()>& arm) {
        ProgramHarness h(testsupport::DefaultScenario(), root);
        h.Start("-s");
        OpenWindow(h);
        SelectAndClickList(h, Row("New"));
        arm();
        Click(h, Page(), IDC_PROFILE_ACTIVATE);
        writekill::Disarm();
      },
      [&] {
        return writekill::Ask([&] {
          ProgramHarness h(testsupport::DefaultScenario(), root);
          h.Start("-s");
          const std::string state = StoredActivation();
          h.Stop();
          return state;
        });
      });
  EXPECT_GT(writes, 2) << "the station file and the stamp at least";
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
}  // namespace profilepage_test
