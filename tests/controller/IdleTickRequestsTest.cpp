// What the running program asks of the adapter's driver and of the wireless service while it
// idles, joined to a network: every tick of every timer asks once for each thing it uses, in
// the tray only and with the main window open. A query that comes back twice within one tick,
// or a hidden page that starts polling, changes the counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "driver/OidCatalog.h"
#include "sim/driver/Drivers.h"
#include "sim/wlan/WlanService.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/JoinOpenNetwork.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// How often each request was made: "oid FF0C000D" for the driver, "service
// currentConnection" for the wireless service.
using Asks = std::map<std::string, int>;

std::string Oid(unsigned long oid) {
  char text[32];
  std::snprintf(text, sizeof text, "oid %08lX", oid);
  return text;
}

std::string Service(const char* query) { return std::string("service ") + query; }

Asks Times(const Asks& perTick, int ticks) {
  Asks out;
  for (const auto& [what, n] : perTick) out[what] = n * ticks;
  return out;
}

Asks operator+(Asks a, const Asks& b) {
  for (const auto& [what, n] : b) a[what] += n;
  return a;
}

// The controller's status tick: the association (the interface state, then the BSSID and SSID
// of the connection), the link state and the signal of both antennas for the tray icon.
const Asks kStatusTick = {{Service("interfaceState"), 1},
                          {Service("currentConnection"), 1},
                          {Oid(OID_VENDOR_LINK_STATE), 1},
                          {Oid(OID_VENDOR_RSSI_0), 1},
                          {Oid(OID_VENDOR_RSSI_1), 1}};
// With the main window open the status tick also sets the WMM button by the interface's BSS
// type.
const Asks kWmmButton = {{Service("bssType"), 1}};
// The controller's WPS start timer runs the status tick and asks whether the adapter's button
// was pushed; it stands while the WPS page does not exist.
const Asks kWpsStartCheck = {{Oid(OID_VENDOR_WPS_STARTED_AT_ADAPTER), 1}};
// The WPS page's button timer asks the same for as long as the page lives, hidden or not.
const Asks kWpsPageButton = {{Oid(OID_VENDOR_WPS_STARTED_AT_ADAPTER), 1}};
// The link view of the drawer (shown, in the closed drawer) while connected: each of its
// texts and bars once. The transmit word is read twice: once for the legacy flag at the start
// of the tick and once for the transmit rate after the link record.
const Asks kLinkViewTick = {{Service("interfaceState"), 1},      {Service("currentConnection"), 1},
                            {Service("channel"), 1},             {Oid(OID_VENDOR_LINK_STATE), 1},
                            {Oid(OID_VENDOR_LINK_VALUE_21), 2},  {Oid(OID_VENDOR_TX_POWER), 1},
                            {Oid(OID_VENDOR2_LINK_VALUE_1F), 1}, {Oid(OID_VENDOR_LINK_VALUE_0E), 1},
                            {Oid(OID_VENDOR_LINK_INFO), 1},      {Oid(OID_VENDOR_RSSI_0), 1},
                            {Oid(OID_VENDOR_RSSI_1), 1},         {Oid(OID_VENDOR_RSSI_2), 1},
                            {Oid(OID_VENDOR_LINK_VALUE_23), 1},  {Oid(OID_VENDOR_LINK_VALUE_24), 1}};
// The Network page (the current page): the interface state and the radio state.
const Asks kSurveyTick = {{Service("interfaceState"), 1}, {Service("radioState"), 1}};

// Six seconds hold a whole number of ticks of every timer: 1 s, 2 s and the Profile page's
// 3 s (which asks nothing while no profile of its list is the current one).
constexpr sim::Millis kWindowMs = 6000;

Asks Collect() {
  Asks asks;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entries()) asks[Oid(r.oid)] += 1;
  for (const sim::QueryRecord& q : sim::WlanService::get().queries().entries()) asks[Service(q.query)] += 1;
  return asks;
}

// The program started with `arguments`, joined to an open network and settled; what it asks
// over the window.
Asks IdleAsks(ProgramHarness& h, const std::string& arguments) {
  h.Start(arguments);
  h.Advance(10000);
  testsupport::JoinOpenNetwork(h, "Bramble Cafe");
  h.Advance(10000);
  sim::Drivers::get().log().clear();
  sim::WlanService::get().queries().clear();
  h.Advance(kWindowMs);
  return Collect();
}

TEST(IdleTicks, TrayOnlyEachTickAsksOnceForWhatTheIconShows) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    const Asks asks = IdleAsks(h, "-s");
    // The status timer ticks every 2 s, the WPS start timer every second.
    const Asks expected = Times(kStatusTick, 3) + Times(kStatusTick + kWpsStartCheck, 6);
    EXPECT_EQ(asks, expected);
  });
}

TEST(IdleTicks, WindowOpenEachTimerAsksOnceForWhatItShows) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    const Asks asks = IdleAsks(h, "");
    // The WPS page replaced the controller's WPS start timer; the Status page is hidden and
    // asks nothing, the hidden WPS page only for its button.
    const Asks expected = Times(kStatusTick + kWmmButton, 3) + Times(kLinkViewTick, 3) + Times(kSurveyTick, 3) +
                          Times(kWpsPageButton, 6);
    EXPECT_EQ(asks, expected);
  });
}

}  // namespace
