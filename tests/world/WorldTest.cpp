/*
 * Exercises the simulated radio neighbourhood in two halves: turning a JSON network list into
 * access points, and changing those access points as simulated time passes. The reader tests need
 * no shared state, as they hand JSON in and inspect the returned list. The timeline tests go
 * through the process-wide scenario, clock and world, so their fixture installs a small scenario,
 * makes time virtual and undoes its subscription afterwards. Time moves only by explicit steps
 * there, which lets a test look one millisecond before an event and again exactly at it.
 */
#include "sim/world/World.h"

#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include "sim/core/Clock.h"
#include "sim/core/Scenario.h"
#include "sim/world/WorldReader.h"
#include "tests/support/CaseName.h"

namespace {

// The reason serves both as the printed value and, through CaseName, as the test's name, so two
// entries need different reasons. The entry itself must be well-formed JSON: it is parsed before
// the reader sees it.
struct BadEntry {
  const char* why;
  const char* entry;
};
void PrintTo(const BadEntry& c, std::ostream* os) { *os << c.why; }

class WorldReaderRefuses : public ::testing::TestWithParam<BadEntry> {};

TEST_P(WorldReaderRefuses, TheEntryAndSaysWhy) {
  // The bad entry stands before the good one, so the reader passes only if it carries on after
  // refusing an entry.
  nlohmann::json world = {{"networks", nlohmann::json::array({nlohmann::json::parse(GetParam().entry),
                                                               {{"ssid", "Good"}, {"bssid", "00-00-00-00-00-01"}}})}};
  std::vector<std::string> errors;
  auto networks = sim::WorldReader::read(world, &errors);
  // An assertion, not an expectation, because the next check indexes the first element.
  ASSERT_EQ(networks.size(), 1u) << GetParam().why;
  EXPECT_EQ(networks[0].id, "Good");
  EXPECT_EQ(errors.size(), 1u);
}

// Each entry is wrong in one respect. The long ssid has 33 characters where 802.11 allows 32
// bytes, and the WEP case gives one key but transmits with index 2.
INSTANTIATE_TEST_SUITE_P(
    Entries, WorldReaderRefuses,
    ::testing::Values(
        BadEntry{"no bssid", R"({"ssid": "A"})"},
        BadEntry{"short bssid", R"({"ssid": "A", "bssid": "00-11-22-33-44"})"},
        BadEntry{"channel in no band", R"({"ssid": "A", "bssid": "00-11-22-33-44-55", "channel": 15})"},
        BadEntry{"ssid too long", R"({"ssid": "123456789012345678901234567890123", "bssid": "00-11-22-33-44-55"})"},
        BadEntry{"short passphrase", R"({"ssid": "A", "bssid": "00-11-22-33-44-55",
                  "security": {"type": "wpa2-psk", "passphrase": "short"}})"},
        BadEntry{"psk not 64 hex", R"({"ssid": "A", "bssid": "00-11-22-33-44-55",
                  "security": {"type": "wpa2-psk", "psk": "abcd"}})"},
        BadEntry{"wep transmit key unset", R"({"ssid": "A", "bssid": "00-11-22-33-44-55",
                  "security": {"type": "wep", "keys": ["12345"], "keyIndex": 2}})"},
        BadEntry{"wep key of a wrong length", R"({"ssid": "A", "bssid": "00-11-22-33-44-55",
                  "security": {"type": "wep", "keys": ["1234567"]}})"},
        BadEntry{"unknown security", R"({"ssid": "A", "bssid": "00-11-22-33-44-55", "security": {"type": "wapi"}})"},
        BadEntry{"extra element length lies", R"({"ssid": "A", "bssid": "00-11-22-33-44-55",
                  "extraElements": ["DD05000C43"]})"}),
    [](const auto& info) { return testsupport::CaseName(info.param.why); });

TEST(WorldReader, DefaultNeighbourhoodHasEveryKind) {
  auto networks = sim::WorldReader::read(sim::Scenario::embeddedDefault().value("world", nlohmann::json::object()));
  auto any = [&](auto pred) { return std::any_of(networks.begin(), networks.end(), pred); };
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.hidden; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.adhoc; }));
  // The optional parts are tested before they are dereferenced, and all conditions must hold for
  // the same access point.
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.is5GHz() && a.ht && a.ht->width40; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.wps && a.wps->pushButton; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.wps && a.wps->state == 1; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.ccx.has_value(); }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.security.wpa && a.security.wpa2; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.security.auth == sim::ApAuth::Enterprise; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.security.auth == sim::ApAuth::SharedKey; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return a.security.psk.size() == 32; }));
  EXPECT_TRUE(any([](const sim::AccessPoint& a) { return !a.security.privacy(); }));
}

class WorldTimeline : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Clock::get().setVirtual();
    sim::Scenario::set(nlohmann::json::parse(R"({
      "world": {"networks": [
        {"id": "home", "ssid": "Home", "bssid": "00-00-00-00-00-01", "channel": 6, "signal": -50,
         "wps": {"pushButton": true}},
        {"id": "cafe", "ssid": "Cafe", "bssid": "00-00-00-00-00-02", "channel": 1, "present": false}]},
      "timeline": [
        {"at": 1000, "event": "apAppears", "ap": "cafe"},
        {"at": 2000, "event": "signal", "ap": "home", "value": -80},
        {"at": 3000, "event": "apDisappears", "ap": "home"},
        {"at": 3000, "event": "unplug", "device": "usb-wlan"},
        {"at": 4000, "event": "apWpsButton", "ap": "cafe"}]})"));
    // Subscribed after the scenario is installed, so changes_ counts only what happens from here
    // on.
    listener_ = sim::World::get().subscribe([this] { ++changes_; });
  }
  void TearDown() override {
    // The callback captures the fixture, so it must be gone before the fixture is destroyed.
    sim::World::get().unsubscribe(listener_);
    sim::Clock::get().setReal();
  }
  // Keeps the world's own order, so comparisons with the result check order as well as membership.
  std::vector<std::string> InRange() {
    std::vector<std::string> ids;
    for (const auto& ap : sim::World::get().inRange()) ids.push_back(ap.id);
    return ids;
  }
  int listener_ = 0;
  std::atomic<int> changes_{0};
};

TEST_F(WorldTimeline, EventsChangeTheAirAtTheirTime) {
  EXPECT_EQ(sim::World::get().scheduleTimeline(), 4);  // the unplug belongs to the devices
  EXPECT_EQ(InRange(), std::vector<std::string>{"home"});
  // At 999 ms the cafe, due at 1000, must still be absent; the next single millisecond brings it
  // in.
  sim::Clock::get().advance(999);
  EXPECT_EQ(InRange(), std::vector<std::string>{"home"});
  sim::Clock::get().advance(1);
  EXPECT_EQ(InRange(), (std::vector<std::string>{"home", "cafe"}));
  sim::Clock::get().advance(1000);
  EXPECT_EQ(sim::World::get().find("home")->signalDbm, -80);
  sim::Clock::get().advance(1000);
  EXPECT_EQ(InRange(), std::vector<std::string>{"cafe"});
  // One change each for the cafe appearing, the signal dropping and home disappearing; the clock
  // stands at 3000, short of the button event at 4000.
  EXPECT_EQ(changes_, 3);
}

TEST_F(WorldTimeline, APushButtonOpensTheRegistrarForTheWalkTime) {
  ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
  EXPECT_FALSE(sim::World::get().pressWpsButton("cafe")) << "no WPS at all";
  auto wps = sim::World::get().find("home")->wps;
  EXPECT_TRUE(wps->selectedRegistrar);
  EXPECT_EQ(wps->devicePasswordId, 0x0004);
  // The timeline is not scheduled in this test, so only the walk time can close the registrar:
  // still open one millisecond early, closed on the limit.
  sim::Clock::get().advance(sim::World::kWpsWalkTimeMs - 1);
  EXPECT_TRUE(sim::World::get().find("home")->wps->selectedRegistrar);
  sim::Clock::get().advance(1);
  EXPECT_FALSE(sim::World::get().find("home")->wps->selectedRegistrar);
}

TEST_F(WorldTimeline, ATimelineOfAnEarlierScenarioDoesNothing) {
  sim::World::get().scheduleTimeline();
  nlohmann::json again = sim::Scenario::current();
  sim::Scenario::set(again);  // the machine was rebuilt
  // Goes past the last event at 4000. The second scenario was never scheduled, so a cafe in range
  // or a missing home would come from the old timeline.
  sim::Clock::get().advance(5000);
  EXPECT_EQ(InRange(), std::vector<std::string>{"home"});
}

}  // namespace
