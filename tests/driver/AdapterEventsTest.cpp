// What happens at the adapter on its own: the WPS button, link and signal changes.
#include <gtest/gtest.h>

#include "sim/driver/Drivers.h"
#include "sim/driver/OidCatalog.h"
#include "tests/driver/DriverClient.h"

namespace {

using testnet::Query;
using testnet::U32;

// Schedules scenario events, moves the virtual clock by hand and polls the adapter to see each
// event take effect at its own millisecond. A second test walks the OID catalogue and checks that
// both the query form and the marked set form of an entry lead back to that entry.
TEST(AdapterEventsTest, TimelineDrivesTheButtonTheLinkAndTheSignal) {
  nlohmann::json scenario = testnet::Scenario();
  scenario["timeline"] = nlohmann::json::parse(R"([
    {"at": 3000, "event": "wpsButton"},
    {"at": 4000, "event": "linkState", "value": 0},
    {"at": 4000, "event": "rssi", "antenna": 1, "value": -71},
    {"at": 4000, "event": "rssi", "antenna": 5, "value": -71}
  ])");
  testnet::NetMachine machine(scenario);
  EXPECT_EQ(sim::Drivers::get().scheduleTimeline(), 4);
  sim::Clock& clock = sim::Clock::get();
  // One millisecond before the push is due at 3000.
  clock.advance(2999);
  EXPECT_EQ(Query(0xFF0C002F, 4).bytes, U32(0));
  clock.advance(1);
  // A push is reported once, to whichever poll comes first.
  EXPECT_EQ(Query(0xFF0C002F, 4).bytes, U32(1));
  EXPECT_EQ(Query(0xFF0C002F, 4).bytes, U32(0));
  EXPECT_EQ(Query(0xFF0C000D, 4).bytes, U32(1));
  clock.advance(1000);
  EXPECT_EQ(Query(0xFF0C000D, 4).bytes, U32(0));
  EXPECT_EQ(Query(0xFF0C0010, 4).bytes, U32(static_cast<std::uint32_t>(-71)));
  // The event for antenna 5 was scheduled too, yet it does not make a third antenna readable.
  EXPECT_EQ(Query(0xFF0C0022, 4).error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
}

TEST(OidCatalogTest, SetsStayDistinctUnderTheMarker) {
  auto entries = sim::OidCatalog::entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const sim::OidEntry& e = entries[i];
    if (e.set) {
      // Compares addresses, not values, so two entries that become equal once the marker is ORed
      // in would show up here.
      EXPECT_EQ(sim::OidCatalog::find(e.oid | sim::kSetMarker), &e) << e.name;
    }
    if (e.query) {
      EXPECT_EQ(sim::OidCatalog::find(e.oid), &e) << e.name;
    }
  }
}

}  // namespace
