// The controller's action queue: how a new action coalesces with the queued ones and what the
// queue tells its caller, and the requests the processor sends for a configuration.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "advanced/TransmitSettings.h"
#include "controller/ActionQueue.h"
#include "controller/CHideDlg.h"
#include "controller/ControllerIds.h"
#include "controller/CoreGlobals.h"
#include "controller/StationConfig.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"
#include "tests/support/CaseName.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// ---- Coalescing -------------------------------------------------------------------------------------

// A queue written as letters: 'S' a scan, 'N' an SSID, 'B' a BSSID, any other letter a station
// configuration whose SSID is that letter.
StationConfig* Config(char name, ULONG passwordMode = 1, ULONG innerMethod = 0) {
  // Each record carries its letter twice, as the one-byte SSID and as the fill of its WEP key, so
  // a test can tell whose data a copy holds. The default password mode 1 keeps the prompt rule
  // tested further down out of the coalescing cases.
  StationConfig* c = AllocStationConfig();
  c->Ssid.SsidLength = 1;
  c->Ssid.Ssid[0] = static_cast<UCHAR>(name);
  c->AuthMode = kAuthShared;  // owns a WEP key block, so freeing and copying are exercised
  c->Encryption = kEncryptionWep;
  c->WepKey[0] = AllocKeyBlock(5);
  c->WepKeySize[0] = 5;
  // The key bytes start behind the block's own header, so the fill begins at kKeyBlockKeyOffset
  // and leaves the header as AllocKeyBlock made it.
  std::memset(c->WepKey[0] + kKeyBlockKeyOffset, name, 5);
  c->PasswordMode = passwordMode;
  c->InnerMethod = innerMethod;
  return c;
}

// Returns the locked pointer and drops the handle, since an action holds only a data pointer.
// GlobalHandle gets the handle back from the pointer when the memory is to be freed.
void* BareRecord(SIZE_T size) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  return GlobalLock(memory);
}

// Makes a fresh record on each call. Once the action is in the queue the record belongs to it, so
// a test must not free the record itself or queue it twice.
_ACTION_DATA Action(char letter) {
  switch (letter) {
    case 'S': return {kActionScan, NULL};
    case 'N': return {kActionSetSsid, BareRecord(sizeof(NDIS_802_11_SSID))};
    case 'B': return {kActionSetBssid, BareRecord(6)};
    default: return {kActionStationConfig, Config(letter)};
  }
}

// Writes the queue from head to tail in the same letters that Action reads, so a case can compare
// plain strings. A configuration without data shows as '0'.
std::string Letters() {
  std::string out;
  for (INT_PTR i = 0; i < g_arrActionData.GetSize(); ++i) {
    const _ACTION_DATA& a = g_arrActionData[i];
    switch (a.Type) {
      case kActionScan: out += 'S'; break;
      case kActionSetSsid: out += 'N'; break;
      case kActionSetBssid: out += 'B'; break;
      default: {
        const auto* c = static_cast<const StationConfig*>(a.Data);
        out += c ? static_cast<char>(c->Ssid.Ssid[0]) : '0';
      }
    }
  }
  return out;
}

// The answer in runNow is what EnqueueAction returns: TRUE when the caller may start the processor
// at once, FALSE when the new action has to wait.
struct CoalesceCase {
  const char* name;
  std::string queued;
  char added;
  std::string after;
  BOOL runNow;
};
void PrintTo(const CoalesceCase& c, std::ostream* os) { *os << c.name; }

class ActionQueueCoalescing : public ::testing::TestWithParam<CoalesceCase> {
 protected:
  // The queue and the active configuration are globals that outlive the controller, so both are
  // emptied here; otherwise the next case would start with leftovers and the records would leak.
  void TearDown() override {
    FreeActionQueue();
    FreeActiveStationConfig();
  }
  CHideDlg controller;
};

TEST_P(ActionQueueCoalescing, QueueAndAnswer) {
  const CoalesceCase& c = GetParam();
  // The starting queue is filled with Add directly, past EnqueueAction, because coalescing would
  // never let queues such as SS or ASC come about.
  for (char letter : c.queued) {
    _ACTION_DATA a = Action(letter);
    g_arrActionData.Add(a);
  }
  _ACTION_DATA added = Action(c.added);
  EXPECT_EQ(controller.EnqueueAction(added.Type, added.Data), c.runNow);
  EXPECT_EQ(Letters(), c.after);
}

// A new configuration takes the place of the last queued one and the older ones are removed: ASC
// plus D loses A, puts D where C was and gives SD. AN plus C gives CN, so the place is kept and
// not moved to the back. A new scan does the opposite: SA plus S drops the old scan and appends,
// giving AS. The answer is FALSE in the three cases where a configuration ends up behind a scan.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionQueueCoalescing,
    ::testing::Values(
        CoalesceCase{"FirstScanRuns", "", 'S', "S", TRUE},
        CoalesceCase{"ScansCollapseToOne", "SS", 'S', "S", TRUE},
        CoalesceCase{"NewerConfigTakesThePlaceOfTheQueuedOne", "A", 'C', "C", TRUE},
        CoalesceCase{"NewestQueuedConfigIsReplacedOlderOnesGo", "ASC", 'D', "SD", FALSE},
        CoalesceCase{"ConfigsOnBothSidesOfScans", "ASCSE", 'F', "SSF", FALSE},
        CoalesceCase{"ScanBehindAConfig", "A", 'S', "AS", TRUE},
        CoalesceCase{"ScanGoesToTheBackPastOtherActions", "SA", 'S', "AS", TRUE},
        CoalesceCase{"SsidAndBssidActionsNeverCoalesce", "NB", 'N', "NBN", TRUE},
        CoalesceCase{"ConfigBehindAScanWaitsForIt", "S", 'A', "SA", FALSE},
        CoalesceCase{"ConfigBehindAnSsidAction", "N", 'A', "NA", TRUE},
        CoalesceCase{"ConfigAfterAConfigAndAnSsid", "AN", 'C', "CN", TRUE}),
    [](const auto& info) { return std::string(info.param.name); });

// A configuration followed by a scan holds the queue only when its 802.1X password will be
// asked for (password mode 0 with inner method 6).
struct PromptCase {
  ULONG passwordMode;
  ULONG innerMethod;
  BOOL runNow;
};

void PrintTo(const PromptCase& c, std::ostream* os) {
  *os << "password mode " << c.passwordMode << " inner method " << c.innerMethod;
}

class ActionQueuePrompt : public ::testing::TestWithParam<PromptCase> {
 protected:
  // Same cleanup as for the coalescing cases, since these tests fill the same globals.
  void TearDown() override {
    FreeActionQueue();
    FreeActiveStationConfig();
  }
  CHideDlg controller;
};

TEST_P(ActionQueuePrompt, ConfigFollowedByAScan) {
  const PromptCase& c = GetParam();
  // The configuration alone in the queue may run at once in all four cases; only the scan added
  // next can change the answer.
  EXPECT_TRUE(controller.EnqueueAction(kActionStationConfig, Config('A', c.passwordMode, c.innerMethod)));
  EXPECT_EQ(controller.EnqueueAction(kActionScan, NULL), c.runNow);
  // The order is the same whether or not the queue is held: the prompt rule affects the answer,
  // not the place of the scan.
  EXPECT_EQ(Letters(), "AS");
}

// The second and third rows each change one of the two values of the first, which shows that both
// are needed to hold the queue.
INSTANTIATE_TEST_SUITE_P(Cases, ActionQueuePrompt,
                         ::testing::Values(PromptCase{0, 6, FALSE}, PromptCase{1, 6, TRUE},
                                           PromptCase{0, 5, TRUE}, PromptCase{2, 0, TRUE}),
    testsupport::PrintedCaseName());

TEST(ActiveStationConfig, IsACopyWithKeyBlocksOfItsOwn) {
  CHideDlg controller;
  StationConfig* queued = Config('A');
  ASSERT_TRUE(controller.EnqueueAction(kActionStationConfig, queued));
  ASSERT_NE(g_pActiveStationConfig, nullptr);
  EXPECT_NE(g_pActiveStationConfig, queued);
  EXPECT_NE(g_pActiveStationConfig->WepKey[0], queued->WepKey[0]);
  // The comparison covers the 5 key bytes and the block's overhead, so the copy has to match in
  // its header as well as in its key.
  EXPECT_EQ(std::memcmp(g_pActiveStationConfig->WepKey[0], queued->WepKey[0], 5 + kKeyBlockOverhead), 0);

  // The queued record is replaced and freed by a newer one; the active copy follows the newest
  // and stays readable on its own.
  ASSERT_TRUE(controller.EnqueueAction(kActionStationConfig, Config('B')));
  // From here on queued points to freed memory and must not be read; the checks go through the
  // globals instead.
  EXPECT_EQ(Letters(), "B");
  EXPECT_EQ(g_pActiveStationConfig->Ssid.Ssid[0], 'B');
  EXPECT_EQ(g_pActiveStationConfig->WepKey[0][kKeyBlockKeyOffset], 'B');
  // Emptying the queue frees B's record with its key block. The key can still be read afterwards
  // only because the active copy has a block of its own.
  FreeActionQueue();
  EXPECT_EQ(g_pActiveStationConfig->WepKey[0][kKeyBlockKeyOffset], 'B');
  FreeActiveStationConfig();
  EXPECT_EQ(g_pActiveStationConfig, nullptr);
}

// Freed records leave nothing behind (the leak checker of the test build tells): a WPA-None
// record that also carries WEP blocks gives back both kinds.
TEST(FreeStationConfig, GivesBackWpaNoneAndWepBlocksAlike) {
  CHideDlg controller;
  StationConfig* odd = Config('A');
  odd->AuthMode = kAuthWpaNone;
  odd->WpaNoneKey = AllocKeyBlock(32);
  // This size includes the block overhead, whereas WepKeySize in Config is the bare key length of
  // 5.
  odd->WpaNoneKeySize = 32 + kKeyBlockOverhead;
  ASSERT_TRUE(controller.EnqueueAction(kActionStationConfig, odd));
  // The active copy holds a WPA-None block of its own and no WEP block.
  ASSERT_NE(g_pActiveStationConfig->WpaNoneKey, nullptr);
  EXPECT_NE(g_pActiveStationConfig->WpaNoneKey, odd->WpaNoneKey);
  EXPECT_EQ(g_pActiveStationConfig->WepKey[0], nullptr);
  // The queued record and the active copy are separate allocations, so both calls are needed to
  // give everything back.
  FreeActionQueue();
  FreeActiveStationConfig();
}

// ---- The processor, in the running program -----------------------------------------------------------

// The requests the processor sends for the queue, oldest first, as "Q:oid" and "S:oid".
std::vector<std::string> ProcessAndLog(ProgramHarness& h, const std::function<void()>& queue) {
  std::vector<std::string> out;
  // Everything runs in one call on the UI thread, and out is filled through a reference, so it is
  // complete only because RunOnUi waits for the call to finish.
  testsupport::RunOnUi(h, [&] {
    queue();
    // Cleared after queueing and just before processing, so requests from program start or from
    // EnqueueAction do not show up in the result.
    sim::Drivers::get().log().clear();
    g_pHideDlg->ProcessActions();
    for (const sim::RequestRecord& r : sim::Drivers::get().log().entries()) {
      char text[24];
      // The number is padded to eight hex digits, so an entry always has ten characters, such as
      // S:FF8C0003, and fits the buffer with its terminator.
      std::snprintf(text, sizeof text, "%s:%08X", r.set ? "S" : "Q", r.oid);
      out.push_back(text);
    }
  });
  return out;
}

bool HasTimer(HWND hwnd, UINT_PTR id) {
  for (const plat::TimerInfo& t : plat::ListTimers(hwnd)) {
    if (t.id == id) return true;
  }
  return false;
}

using Log = std::vector<std::string>;
// All the expected lists below open with this pair.
const Log kHtPhyMode = {"Q:FF0C0028", "S:FF8C0028"};
const Log kRegion = {"S:FF8C0003", "Q:FF0C0003"};  // the region, then the region check reads it back

// Joins the shared pieces and the literal ones into one flat list, in the order given, for
// comparison with the log.
Log Join(std::initializer_list<Log> parts) {
  Log out;
  for (const Log& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One configuration run: the first two settings shape the simulated adapter before the program
// starts, the next two go into the queued record.
struct ProcessorCase {
  const char* name;
  const char* wirelessMode;  // the driver key's, which the region check reads back
  bool regionsFixed;
  ULONG radioSettings;
  ULONG skipWirelessMode;
  Log expected;
};
void PrintTo(const ProcessorCase& c, std::ostream* os) { *os << c.name; }

class ActionProcessorOrder : public ::testing::TestWithParam<ProcessorCase> {};

TEST_P(ActionProcessorOrder, RequestsInOrder) {
  // Copied, so that the lambda carries the case by value into the fresh process.
  ProcessorCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    // The scenario has to be complete before the harness is built from it below.
    testsupport::AdapterDevice(scenario)["driverKey"]["WirelessMode"] = c.wirelessMode;
    if (c.regionsFixed) {
      scenario["adapter"]["countryRegion"]["fixed24"] = true;
      scenario["adapter"]["countryRegion"]["fixed5"] = true;
    }
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    Log sent = ProcessAndLog(h, [&] {
      // The record is made inside the callback, on the UI thread and after the start, because
      // g_pHideDlg is there only once the program runs.
      StationConfig* config = AllocStationConfig();
      config->InfrastructureMode = 1;
      config->AuthMode = kAuthWpa2Psk;
      config->Encryption = kEncryptionAes;
      config->RadioSettingsPresent = c.radioSettings;
      config->SkipWirelessModeSet = c.skipWirelessMode;
      const BYTE rates[8] = {108, 96, 72, 48, 36, 24, 18, 12};
      std::memcpy(config->Rates, rates, sizeof rates);
      g_pHideDlg->EnqueueAction(kActionStationConfig, config);
    });
    EXPECT_EQ(sent, c.expected);
    // Only a WEP network is watched for its link.
    EXPECT_FALSE(HasTimer(h.Controller(), IDT_LINK_CHECK));
    h.Stop();
  });
}

// S:FF8C0002 is expected only with radio settings present and the skip flag clear, and S:FFF1011E
// and S:FFF10151 only with radio settings. Fixed regions drop the whole kRegion pair. The HT modes
// differ: mode 9 with radio settings sends neither S:FF810210 nor S:FFF10127, while mode 8 without
// them still sends S:FF810210.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionProcessorOrder,
    ::testing::Values(
        ProcessorCase{"RadioSettingsMixedMode", "0", false, 1, 0,
                      Join({kHtPhyMode, {"S:FF8C0002", "S:FFF10111"}, kRegion,
                            {"S:FF810210", "S:FFF10127", "S:FFF1011E", "S:FFF10151"}})},
        ProcessorCase{"RadioSettingsHtModeSendsNoRates", "9", false, 1, 0,
                      Join({kHtPhyMode, {"S:FF8C0002", "S:FFF10111"}, kRegion, {"S:FFF1011E", "S:FFF10151"}})},
        ProcessorCase{"WirelessModeSkipped", "1", false, 1, 1,
                      Join({kHtPhyMode, {"S:FFF10111"}, kRegion,
                            {"S:FF810210", "S:FFF10127", "S:FFF1011E", "S:FFF10151"}})},
        ProcessorCase{"FixedRegionsAreNotSent", "4", true, 1, 0,
                      Join({kHtPhyMode, {"S:FF8C0002", "S:FFF10111", "S:FF810210", "S:FFF10127", "S:FFF1011E",
                                         "S:FFF10151"}})},
        ProcessorCase{"WithoutRadioSettings", "1", false, 0, 0,
                      Join({kHtPhyMode, {"S:FFF10111"}, kRegion, {"S:FF810210", "S:FFF10127"}})},
        ProcessorCase{"WithoutRadioSettingsHtMode", "8", false, 0, 0,
                      Join({kHtPhyMode, {"S:FFF10111"}, kRegion, {"S:FF810210"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 8 without radio settings: the desired rates follow the MCS field of the transmit
// setting, and the HT record carries the setting's bits.
struct HtRatesCase {
  DWORD mcs;
  // Eight entries, compared one by one with the adapter's desired rates; unused places are
  // expected as 0.
  std::vector<std::uint8_t> desired;
};

void PrintTo(const HtRatesCase& c, std::ostream* os) { *os << "MCS " << c.mcs; }

class ActionProcessorHtRates : public ::testing::TestWithParam<HtRatesCase> {};

TEST_P(ActionProcessorHtRates, DesiredRatesFollowTheMcs) {
  HtRatesCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::AdapterDevice(scenario)["driverKey"]["WirelessMode"] = "8";
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // The setting is stored before the configuration is queued and processed, in the same UI call,
    // so the processor works with it. For MCS 33 the value comes to 0x15A16. The returned log is
    // not needed: this test looks at the resulting adapter state.
    ProcessAndLog(h, [&] {
      // Mode 6, MCS c.mcs, 40 MHz, short guard interval, no STBC, extension 1, operation mode 1.
      g_TransmitSetting = 6u | (c.mcs << 4) | (1u << 11) | (1u << 12) | (1u << 14) | (1u << 16);
      StationConfig* config = AllocStationConfig();
      config->InfrastructureMode = 1;
      g_pHideDlg->EnqueueAction(kActionStationConfig, config);
    });
    const sim::AdapterState s = sim::Drivers::get().adapter()->state();
    EXPECT_EQ(std::vector<std::uint8_t>(s.station.desiredRates.begin(), s.station.desiredRates.end()), c.desired);
    // The record spreads the packed setting over separate entries, so each check below names one
    // field: the low bits give 6 here, bit 14 the extension channel, bit 16 the operation mode.
    EXPECT_EQ(s.htPhyMode[0], 6);
    EXPECT_EQ(s.htPhyMode[4], 1);  // extension channel
    EXPECT_EQ(s.htPhyMode[5], 1);  // operation mode
    EXPECT_EQ(s.htPhyMode[7], c.mcs);
    EXPECT_EQ(s.htPhyMode[8], 1);   // bandwidth
    EXPECT_EQ(s.htPhyMode[9], 0);   // STBC
    EXPECT_EQ(s.htPhyMode[10], 1);  // guard interval
    h.Stop();
  });
}

// MCS 33 fills all eight places, while MCS 7 leaves only 108 in the first and zeros behind it.
INSTANTIATE_TEST_SUITE_P(Cases, ActionProcessorHtRates,
                         ::testing::Values(HtRatesCase{33, {108, 96, 72, 48, 22, 11, 4, 2}},
                                           HtRatesCase{7, {108, 0, 0, 0, 0, 0, 0, 0}}),
    testsupport::PrintedCaseName());

TEST(ActionProcessor, AScanAtTheHeadStopsTheRunAndAWepConfigurationIsWatched) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    Log first = ProcessAndLog(h, [] {
      // Cleared first, so that the TRUE checked after the run can only have been set by it.
      g_bScanInProgress = FALSE;
      g_pHideDlg->EnqueueAction(kActionScan, NULL);
      StationConfig* wep = AllocStationConfig();
      wep->InfrastructureMode = 1;
      wep->AuthMode = kAuthOpen;
      wep->Encryption = kEncryptionWep;
      g_pHideDlg->EnqueueAction(kActionStationConfig, wep);
    });
    // The scan went to the Native Wifi service; the configuration waits.
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(g_bScanInProgress);
    // The scan has left the queue and the run ended there, so just the WEP configuration remains.
    // The link timer is not running yet, because it starts when the configuration is processed and
    // not when it is queued.
    EXPECT_EQ(g_arrActionData.GetSize(), 1);
    EXPECT_FALSE(HasTimer(h.Controller(), IDT_LINK_CHECK));

    // Nothing new is queued: this run picks up the configuration the first one left behind, sends
    // its requests and empties the queue.
    Log second = ProcessAndLog(h, [] {});
    EXPECT_FALSE(second.empty());
    EXPECT_EQ(g_arrActionData.GetSize(), 0);
    EXPECT_TRUE(HasTimer(h.Controller(), IDT_LINK_CHECK));
    h.Stop();
  });
}

TEST(ActionProcessor, ANativeWifiConnectSendsTheStationWordsThenTheRawCcxWord) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    Log sent = ProcessAndLog(h, [] {
      StationConfig* config = AllocStationConfig();
      const char ssid[] = "Lindqvist-Home";
      // The array size counts the terminator, which is not part of an SSID, so the length is 14.
      // The passphrase below is handled the same way and has 16.
      config->Ssid.SsidLength = sizeof ssid - 1;
      std::memcpy(config->Ssid.Ssid, ssid, sizeof ssid - 1);
      config->InfrastructureMode = 1;
      config->AuthMode = kAuthWpa2Psk;
      config->Encryption = kEncryptionAes;
      const char passphrase[] = "amber-lantern-42";
      std::memcpy(config->Psk, passphrase, sizeof passphrase - 1);
      config->PskLength = sizeof passphrase - 1;
      config->TxPower = 3;
      config->ConnectThroughNativeWifi = 1;
      g_pHideDlg->EnqueueAction(kActionStationConfig, config);
    });
    // Only the last four requests are compared. The min keeps the start inside the list when fewer
    // were logged, so a short log fails the comparison instead of reading before its beginning.
    const Log tail(sent.end() - std::min<std::size_t>(sent.size(), 4), sent.end());
    EXPECT_EQ(tail, (Log{"S:FF8C0030", "S:FFF10101", "S:FF8C0007", "S:FFF1011E"}));
    const sim::AdapterState s = sim::Drivers::get().adapter()->state();
    EXPECT_EQ(s.station.wpsCredentialInUse, 0u);
    // The 3 set as TxPower in the configuration is translated on its way: the driver ends up with
    // 50.
    EXPECT_EQ(s.station.txPower, 50u);
    EXPECT_EQ(s.station.networkType, 2u);
    h.Stop();
  });
}

}  // namespace
