/*
 * Checks which events the simulated WMI provider accepts, who receives them and when. A test
 * subscribes a recording handler, raises events directly or through the driver, link or timeline
 * entry points, then moves the virtual clock and compares the record. Raising only queues an
 * event: handlers run on another thread once the clock is run or advanced, so a check made before
 * that sees nothing. The fixture's teardown resets the provider, but the scenario is outside its
 * care.
 */
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "WmiFixture.h"
#include "sim/core/Scenario.h"
#include "tests/support/CaseName.h"

namespace {

using sim::WmiProperties;
using sim::WmiValue;

// What a subscriber saw: "<class> <InstanceName>" per event, and on which threads.
struct Seen {
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<sim::WmiEvent> raw;
  std::vector<std::thread::id> threads;
  // The lambda keeps a pointer to this Seen, so the object must stay alive and in place while
  // events can still be delivered. Tests read the vectors without the lock, which relies on the
  // clock call returning after the handlers have finished.
  sim::WmiProvider::Handler handler() {
    return [this](const sim::WmiEvent& e) {
      std::lock_guard lock(mutex);
      const WmiValue* name = e.find("InstanceName");
      // An event without an InstanceName is recorded with "?", while a name that holds another
      // type makes std::get throw.
      events.push_back(e.className + " " + (name ? std::get<std::string>(*name) : "?"));
      raw.push_back(e);
      threads.push_back(std::this_thread::get_id());
    };
  }
};

using WmiProviderTest = WmiFixture;

struct RaiseCase {
  const char* className;
  WmiProperties properties;
  // Expected both as the result of raise() and as the number of events delivered, one or none.
  bool accepted;
};

void PrintTo(const RaiseCase& c, std::ostream* os) {
  *os << c.className << " with " << c.properties.size() << " properties";
}

// WmiFixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class RaiseTable : public WmiFixture, public ::testing::WithParamInterface<RaiseCase> {};

TEST_P(RaiseTable, RaisesOnlyWhatTheClassDefines) {
  const RaiseCase& c = GetParam();
  Seen seen;
  ASSERT_NE(provider.subscribe(c.className, seen.handler()), 0u) << c.className;
  EXPECT_EQ(provider.raise(c.className, c.properties), c.accepted);
  // Run for refused cases too, so an event that was queued despite a false result would be caught.
  clock.runUntilIdle();
  EXPECT_EQ(seen.events.size(), c.accepted ? 1u : 0u);
}

// Class and property names match in any letter case, and properties may be left out. Values are
// checked by type and range: int32 5 passes for EventWord, -1 does not, and the string "1" is not
// converted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaiseTable,
    ::testing::Values(
        RaiseCase{"MSNdis_StatusMediaConnect", {}, true},
        RaiseCase{"msndis_statusmediaconnect", {{"instancename", std::string("wlan")}}, true},
        RaiseCase{"QsWLANMessageEvent", {{"EventWord", std::uint32_t{1}}}, true},
        // A non-negative signed number fits an unsigned property.
        RaiseCase{"QsWLANMessageEvent", {{"EventWord", std::int32_t{5}}}, true},
        RaiseCase{"QsWLANMessageEvent", {{"EventWord", std::int32_t{-1}}}, false},
        RaiseCase{"QsWLANMessageEvent", {{"EventWord", std::string("1")}}, false},
        RaiseCase{"MSNdis_StatusMediaConnect", {{"Active", std::uint32_t{1}}}, false},
        RaiseCase{"MSNdis_StatusMediaConnect", {{"NoSuchProperty", true}}, false}),
    testsupport::PrintedCaseName());

TEST_F(WmiProviderTest, UnknownClassesAreNeitherRaisedNorSubscribed) {
  Seen seen;
  EXPECT_EQ(provider.subscribe("Win32_Process", seen.handler()), 0u);
  EXPECT_EQ(provider.subscribe("MSNdis_StatusMediaConnect", nullptr), 0u);
  EXPECT_FALSE(provider.raise("Win32_Process"));
  EXPECT_FALSE(provider.unsubscribe(12345));
}

TEST_F(WmiProviderTest, EventsArriveInOrderOnAnotherThreadOnlyWhenTheClockLetsThem) {
  Seen seen;
  provider.subscribe("MSNdis_StatusMediaConnect", seen.handler());
  // Both classes report to the same Seen, so the final comparison also proves the order between
  // classes, not just within one.
  provider.subscribe("MSNdis_StatusMediaDisconnect", seen.handler());
  for (const char* name : {"a", "b", "c"}) {
    provider.raise("MSNdis_StatusMediaConnect", {{"InstanceName", std::string(name)}});
  }
  provider.raise("MSNdis_StatusMediaDisconnect", {{"InstanceName", std::string("d")}});
  EXPECT_TRUE(seen.events.empty()) << "nothing runs before the clock does";
  clock.runUntilIdle();
  EXPECT_EQ(seen.events, (std::vector<std::string>{
                             "MSNdis_StatusMediaConnect a", "MSNdis_StatusMediaConnect b",
                             "MSNdis_StatusMediaConnect c", "MSNdis_StatusMediaDisconnect d"}));
  for (auto id : seen.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(WmiProviderTest, AnEventCarriesEveryPropertyOfItsClassInClassOrder) {
  Seen seen;
  // Lower-case names are used on purpose for the subscription and the property: the event must
  // still come back with the class's own spelling.
  provider.subscribe("qswlanmessageevent", seen.handler());
  provider.raise("QsWLANMessageEvent", {{"eventword", std::uint32_t{3}}});
  clock.runUntilIdle();
  ASSERT_EQ(seen.raw.size(), 1u);
  const sim::WmiEvent& e = seen.raw[0];
  EXPECT_EQ(e.className, "QsWLANMessageEvent");
  ASSERT_EQ(e.properties.size(), 3u);
  // Only EventWord was supplied, so the empty InstanceName and the true Active are defaults filled
  // in by the provider.
  EXPECT_EQ(e.properties[0], (std::pair<std::string, WmiValue>{"InstanceName", std::string()}));
  EXPECT_EQ(e.properties[1], (std::pair<std::string, WmiValue>{"Active", true}));
  EXPECT_EQ(e.properties[2], (std::pair<std::string, WmiValue>{"EventWord", std::uint32_t{3}}));
}

TEST_F(WmiProviderTest, SubscribersOfTheMomentOfTheEventHearOfIt) {
  Seen early, late;
  std::uint64_t earlyId = provider.subscribe("MSNdis_StatusMediaConnect", early.handler());
  provider.raise("MSNdis_StatusMediaConnect", {{"InstanceName", std::string("first")}});
  // Subscribed after "first" was raised, so that event must not reach it even though the clock has
  // yet to deliver it.
  provider.subscribe("MSNdis_StatusMediaConnect", late.handler());
  EXPECT_EQ(provider.subscriberCount("MSNdis_StatusMediaConnect"), 2u);
  // Ended before the clock delivered: the queued event no longer reaches it.
  EXPECT_TRUE(provider.unsubscribe(earlyId));
  EXPECT_FALSE(provider.unsubscribe(earlyId));
  provider.raise("MSNdis_StatusMediaConnect", {{"InstanceName", std::string("second")}});
  clock.runUntilIdle();
  EXPECT_TRUE(early.events.empty());
  EXPECT_EQ(late.events, std::vector<std::string>{"MSNdis_StatusMediaConnect second"});
}

// The driver's event word: only bit 0 becoming set is a WEP key error worth an event.
struct WordCase {
  std::uint32_t before;
  std::uint32_t after;
  bool raised;
};

// Hex stays set on a stream until changed, hence the return to decimal at the end.
void PrintTo(const WordCase& c, std::ostream* os) {
  *os << "word " << std::hex << c.before << " to " << c.after << std::dec;
}

class EventWordTable : public WmiFixture, public ::testing::WithParamInterface<WordCase> {};

TEST_P(EventWordTable, RaisesTheWlanEventWhenBitZeroBecomesSet) {
  const WordCase& c = GetParam();
  Seen seen;
  provider.subscribe(sim::WmiProvider::kWlanMessageClass, seen.handler());
  provider.driverEventWordChanged("Velmora Wireless", c.before, c.after);
  clock.runUntilIdle();
  ASSERT_EQ(seen.raw.size(), c.raised ? 1u : 0u);
  if (c.raised) {
    // The event carries the whole new word, not just the bit that triggered it: 0x10 to 0x11
    // reports 0x11.
    EXPECT_EQ(*seen.raw[0].find("EventWord"), WmiValue(c.after));
    EXPECT_EQ(*seen.raw[0].find("InstanceName"), WmiValue(std::string("Velmora Wireless")));
  }
}

// No event is due when bit 0 was already set (1 to 3), when it clears (1 to 0) or when another bit
// changes (0 to 2).
INSTANTIATE_TEST_SUITE_P(Cases, EventWordTable,
                         ::testing::Values(WordCase{0, 1, true}, WordCase{0x10, 0x11, true},
                                           WordCase{1, 1, false}, WordCase{1, 3, false},
                                           WordCase{1, 0, false}, WordCase{0, 2, false}),
    testsupport::PrintedCaseName());

TEST_F(WmiProviderTest, LinkChangesRaiseMediaConnectAndDisconnect) {
  Seen seen;
  provider.subscribe(sim::WmiProvider::kMediaConnectClass, seen.handler());
  provider.subscribe(sim::WmiProvider::kMediaDisconnectClass, seen.handler());
  provider.mediaStateChanged("wlan0", true);
  provider.mediaStateChanged("wlan0", false);
  clock.runUntilIdle();
  EXPECT_EQ(seen.events, (std::vector<std::string>{"MSNdis_StatusMediaConnect wlan0",
                                                   "MSNdis_StatusMediaDisconnect wlan0"}));
}

TEST_F(WmiProviderTest, TimelineEntriesRaiseAtTheirTime) {
  sim::Scenario::set(nlohmann::json::parse(R"({"timeline": [
      {"at": 5000, "event": "wmiEvent", "class": "QsWLANMessageEvent",
       "properties": {"InstanceName": "adapter", "EventWord": 1}},
      {"at": 2000, "event": "wmiEvent", "class": "MSNdis_StatusMediaConnect",
       "properties": {"InstanceName": "adapter"}},
      {"at": 3000, "event": "wmiEvent", "class": "MSNdis_StatusMediaConnect",
       "properties": {"InstanceName": {"not": "a value"}}},
      {"at": 3000, "event": "wmiEvent"},
      {"at": 3000, "event": "unplug", "device": "usb"}
  ]})"));
  Seen seen;
  provider.subscribe(sim::WmiProvider::kWlanMessageClass, seen.handler());
  provider.subscribe(sim::WmiProvider::kMediaConnectClass, seen.handler());
  // Two of the five entries count: the others have an object as a property value, no class, or
  // another kind of event. The valid ones are listed latest first, so delivery must follow "at"
  // and not the list.
  EXPECT_EQ(provider.scheduleTimeline(), 2);
  // One tick short of 5000, so only the entry at 2000 has fired; the next tick brings the second.
  clock.advance(4999);
  EXPECT_EQ(seen.events, std::vector<std::string>{"MSNdis_StatusMediaConnect adapter"});
  clock.advance(1);
  EXPECT_EQ(seen.events.size(), 2u);
  EXPECT_EQ(seen.events.back(), "QsWLANMessageEvent adapter");
  // Teardown does not touch the scenario, so without this the timeline would stay set for later
  // tests in the same process.
  sim::Scenario::set(nlohmann::json::object());
}

}  // namespace
