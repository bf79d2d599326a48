// The WPS page's credential list in the running program: Connect, Rotate and Disconnect as
// the user presses them, and the two-second check that re-applies a credential on every
// fifth tick while a run cycles through the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "advanced/CPageWPSDlg.h"
#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "driver/OidCatalog.h"
#include "profiles/store/ProfileIniStore.h"
#include "sim/core/Clock.h"
#include "sim/driver/Drivers.h"
#include "sim/world/World.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/wps/WpsPageMachine.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using namespace wps_test;

namespace {

constexpr const char* kHome = "Lindqvist-Home";
constexpr const char* kMixed = "Haverford";

nlohmann::json Credential(const std::string& ssid, const std::string& key) {
  return {{"ssid", ssid}, {"authType", 0x20}, {"encrType", 0x08}, {"key", key}};
}

// The default machine whose home access point hands out these credentials.
nlohmann::json HandingOut(const nlohmann::json& credentials) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  for (nlohmann::json& n : scenario["world"]["networks"]) {
    if (n.value("id", "") == "home") n["wps"]["credentials"] = credentials;
  }
  return scenario;
}

// A push-button run on the page that has brought its credentials.
void RunPushButton(ProgramHarness& h) {
  StartOnWpsPage(h);
  ASSERT_TRUE(sim::World::get().pressWpsButton("home"));
  Click(h, Page(), IDC_WPS_START_PBC);
  h.Advance(8000);
  ASSERT_TRUE(g_bWpsConfigured);
}

// Every apply through Native Wifi first tells the driver whether WPS credentials are in use.
std::vector<sim::Millis> AppliesAfter(sim::Millis tick) {
  std::vector<sim::Millis> out;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(OID_VENDOR_WPS_CREDENTIAL_IN_USE)) {
    if (r.tick > tick) out.push_back(r.tick);
  }
  return out;
}

void FocusProfileRow(ProgramHarness& h, int row) {
  LVITEM item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  h.Send(Page()->GetDlgItem(IDC_WPS_PROFILE_LIST)->GetSafeHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(row),
         reinterpret_cast<LPARAM>(&item));
}

std::string WscFlag() {
  return std::string(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC"));
}

TEST(WpsCredentialList, ConnectRotateAndDisconnectAsTheUserPressesThem) {
  RunInFreshProcess([] {
    ProgramHarness h(HandingOut(nlohmann::json::array(
        {Credential(kMixed, "copper kettle morning"), Credential(kHome, "amber-lantern-42")})));
    RunPushButton(h);
    h.Advance(6000);
    ASSERT_EQ(CurrentSsid(), kMixed) << "the run connects with its first credential";
    ASSERT_EQ(Page()->ProfileRows().size(), 2u);

    // Connect: the focused credential, held there.
    FocusProfileRow(h, 1);
    Click(h, Page(), IDC_WPS_CONNECT);
    EXPECT_EQ(Page()->ProfileRows()[1].nState, 1) << "trying";
    EXPECT_EQ(WscFlag(), "1");
    h.Advance(6000);
    EXPECT_EQ(CurrentSsid(), kHome);
    EXPECT_EQ(StatusText(h), std::string("WPS status is connected successfully - ") + kHome);
    EXPECT_EQ(Page()->ProfileRows()[1].nState, 0) << "connected";
    EXPECT_EQ(Page()->ProfileRows()[0].nState, -1);
    EXPECT_EQ(g_nWpsCredentialIndex, 1);

    // Disconnect: nothing is connected, the flag is off, no row is marked.
    Click(h, Page(), IDC_WPS_DISCONNECT);
    h.Advance(3000);
    EXPECT_EQ(CurrentSsid(), "");
    EXPECT_EQ(StatusText(h), "WPS status is disconnected");
    EXPECT_EQ(WscFlag(), "0");
    for (const WpsProfileItem& row : Page()->ProfileRows()) EXPECT_EQ(row.nState, -1);
    EXPECT_FALSE(PageTimerArmed(IDT_WPS_CONNECT_CHECK));

    // Rotate: the run cycles through the credentials again until one connects.
    Click(h, Page(), IDC_WPS_ROTATE);
    EXPECT_TRUE(g_bWpsRunning);
    EXPECT_EQ(WscFlag(), "1");
    EXPECT_TRUE(PageTimerArmed(IDT_WPS_CONNECT_CHECK));
    h.Advance(6000);
    EXPECT_TRUE(CurrentSsid() == kHome || CurrentSsid() == kMixed) << CurrentSsid();
    EXPECT_EQ(StatusText(h), "WPS status is connected successfully - " + CurrentSsid());
    EXPECT_FALSE(g_bWpsRunning) << "the connected credential ends the cycle";
    h.Stop();
  });
}

// Neither credential connects: while the run cycles, every fifth two-second check applies
// the next one, so the credentials take turns ten seconds apart.
TEST(WpsCredentialList, TheCheckAppliesTheNextCredentialOnEveryFifthTick) {
  RunInFreshProcess([] {
    ProgramHarness h(HandingOut(nlohmann::json::array(
        {Credential(kHome, "not-the-passphrase"), Credential(kHome, "nor-this-one")})));
    RunPushButton(h);
    const sim::Millis configured = sim::Clock::get().tick();
    h.Advance(41000);
    const std::vector<sim::Millis> applies = AppliesAfter(configured);
    ASSERT_GE(applies.size(), 4u);
    for (std::size_t i = 1; i < applies.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(applies[i] - applies[i - 1]), 10000.0, 500.0) << "apply " << i;
    }
    EXPECT_EQ(StatusText(h), "WPS status is disconnected");
    EXPECT_EQ(Page()->ProgressPos(), 0);
    EXPECT_TRUE(g_bWpsRunning);
    h.Stop();
  });
}

}  // namespace
