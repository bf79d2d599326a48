// A WPS run started at the adapter's own push button, seen from the whole program: the
// controller notices it, saves the credentials the registrar handed out and connects with them.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "controller/CoreGlobals.h"
#include "controller/WpsCredential.h"
#include "driver/OidCatalog.h"
#include "profiles/store/ProfileIniStore.h"
#include "sim/core/Clock.h"
#include "sim/driver/Drivers.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// ConnectedToHome compares the program's connection with this name and the address below, so both
// have to agree with the default scenario's network whose id is "home". The passphrase has 16
// characters, which is the KeyLength the saved file must show for it.
constexpr const char* kHomeSsid = "Lindqvist-Home";
constexpr const char* kHomePassphrase = "amber-lantern-42";
const BYTE kHomeBssid[6] = {0x00, 0x1F, 0x3A, 0x52, 0x7C, 0x10};

// Both presses come well after the program has started; the run is configured about 5 s
// after the adapter's push (a 2 s scan round and the exchange).
constexpr sim::Millis kApPressAt = 29000;
constexpr sim::Millis kAdapterPressAt = 30000;
// One second of slack after the expected 35000. The tests place most of their checks relative to
// this tick, so changing it moves those checks while the button presses stay where they are.
constexpr sim::Millis kConfiguredBy = 36000;

// The result is a reference into the scenario, so a caller changes the network in place, and must
// do so before the scenario goes to the harness. An unknown id marks the test as failed but does
// not stop it: the caller then writes to a static null value that no harness reads.
nlohmann::json& Network(nlohmann::json& scenario, const std::string& id) {
  for (nlohmann::json& n : scenario["world"]["networks"]) {
    if (n.value("id", "") == id) return n;
  }
  ADD_FAILURE() << "no network " << id;
  static nlohmann::json none;
  return none;
}

// In the driver's numbers 0x20 is WPA2-PSK and 0x08 is AES; the saved file shows them in decimal,
// as "32" and "8".
nlohmann::json Credential(const std::string& ssid, const std::string& key) {
  return {{"ssid", ssid}, {"authType", 0x20}, {"encrType", 0x08}, {"key", key}};
}

// The default machine; the APs listed have their button pressed just before the adapter's.
nlohmann::json ButtonScenario(const std::vector<std::string>& pressedAps) {
  nlohmann::json scenario = testsupport::DefaultScenario();
  // Replaces whatever timeline the default scenario has, so that the presses added here, and what
  // a test appends later, are its sole events.
  scenario["timeline"] = nlohmann::json::array();
  for (const std::string& ap : pressedAps) {
    // Listed access points share one tick, 29000, so two of them are in push-button mode together
    // when the adapter's press comes at 30000.
    scenario["timeline"].push_back({{"at", kApPressAt}, {"event", "apWpsButton"}, {"ap", ap}});
  }
  scenario["timeline"].push_back({{"at", kAdapterPressAt}, {"event", "wpsButton"}});
  return scenario;
}

// Takes an absolute tick and turns it into the relative step the harness wants: with the clock at
// 29500, a target of 41000 advances by 11500. Targets therefore have to rise through a test. A
// target already passed is a fatal failure, but it leaves only this function: the clock stays put
// and the caller's checks still run.
void AdvanceTo(ProgramHarness& h, sim::Millis tick) {
  const sim::Millis now = sim::Clock::get().tick();
  ASSERT_LE(now, tick) << "the program took longer to start than the test expects";
  h.Advance(tick - now);
}

std::string CurrentSsid() {
  // The SSID is taken by its length, not by a terminator, and the length is held to 32 so the read
  // cannot run past the name. A length of 0 gives "", which the tests read as not connected.
  const ULONG length = std::min<ULONG>(g_CurrentSsid.SsidLength, 32);
  return std::string(reinterpret_cast<const char*>(g_CurrentSsid.Ssid), length);
}

bool ConnectedToHome() {
  return CurrentSsid() == kHomeSsid && std::memcmp(g_CurrentBssid, kHomeBssid, 6) == 0;
}

// Reads the adapter's WPS file through the program's own reader, so it needs g_strNetCfgInstanceId
// to be set by a started program. Protected values come back as stored; the caller unprotects
// them.
std::string WscValue(const char* section, const char* key) {
  return std::string(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileWps, section, key));
}

std::string WscFileText(ProgramHarness& h) {
  auto text = h.ReadFile(std::string(ProfileFilePath(g_strNetCfgInstanceId, kProfileFileWps)));
  // A file that does not exist and an empty one both give "". A test that searches the text for
  // something absent must first assert that it is not empty.
  return text.value_or("");
}

std::vector<sim::RequestRecord> StatusPollsAfter(sim::Millis tick) {
  std::vector<sim::RequestRecord> out;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(OID_VENDOR_WPS_STATUS)) {
    if (r.tick > tick) out.push_back(r);
  }
  return out;
}

// Counts attempts, not successes: a connect that fails on a wrong key is in the log too. The bound
// is exclusive, so a request made at the given tick itself is left out.
std::vector<sim::RequestRecord> ConnectsAfter(sim::Millis tick) {
  std::vector<sim::RequestRecord> out;
  // Every connect through Native Wifi first tells the driver whether WPS credentials are in use.
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entriesFor(OID_VENDOR_WPS_CREDENTIAL_IN_USE)) {
    if (r.tick > tick) out.push_back(r);
  }
  return out;
}

// One network and what the saved file must say about it. The types are the decimal texts of the
// driver's numbers, and the MAC address is the network's BSSID written as twelve digits without
// separators.
struct RegistrarCase {
  const char* name;
  const char* ap;  // its own network is handed out
  const char* ssid;
  std::vector<BYTE> bssid;
  const char* authType;
  const char* encrType;
  const char* mac;
  std::string key;  // as the credential carries it
};
// googletest prints a parameter through this function when it names a case or reports a failure;
// without it the struct would appear as raw bytes.
void PrintTo(const RegistrarCase& c, std::ostream* os) { *os << c.name; }

class WpsButtonRunConnects : public ::testing::TestWithParam<RegistrarCase> {};

TEST_P(WpsButtonRunConnects, ToTheRegistrarsNetworkWithItsCredentialSavedProtected) {
  const RegistrarCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = ButtonScenario({c.ap});
    Network(scenario, c.ap)["wps"]["pushButton"] = true;
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    auto connected = [&c] {
      return CurrentSsid() == c.ssid && std::memcmp(g_CurrentBssid, c.bssid.data(), 6) == 0;
    };
    // Tick 29500 lies between the two presses, so this also shows that the access point's button
    // alone starts no run.
    AdvanceTo(h, kAdapterPressAt - 500);
    EXPECT_FALSE(g_bWscActive) << "no run before the push";
    EXPECT_FALSE(connected());

    AdvanceTo(h, kConfiguredBy + 5000);
    EXPECT_TRUE(g_bWscActive);
    ASSERT_EQ(WpsCredentialCount(g_WpsCredentials), 1u);
    EXPECT_EQ(g_nWpsCredentialIndex, 0);
    EXPECT_TRUE(connected()) << "connected to \"" << CurrentSsid() << "\"";

    // The credential file: the values as the driver gave them, the key and PIN protected.
    EXPECT_EQ(WscValue("Common", "NumberofProfile"), "1");
    // ReadProfileIni must give back the name itself, although SSID_inHex says that the file holds
    // it in hexadecimal.
    char ssid[64] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileWps, "Profile0", "SSID", ssid, sizeof ssid);
    EXPECT_STREQ(ssid, c.ssid);
    EXPECT_EQ(WscValue("Profile0", "SSID_inHex"), "1");
    EXPECT_EQ(WscValue("Profile0", "AuthType"), c.authType);
    EXPECT_EQ(WscValue("Profile0", "EncryType"), c.encrType);
    // The length counts the characters of the key as the credential carries it: 16 for the
    // passphrase, and 26 for the WEP key's hexadecimal digits, not the 13 bytes they stand for.
    EXPECT_EQ(WscValue("Profile0", "KeyLength"), std::to_string(c.key.size()));
    EXPECT_EQ(WscValue("Profile0", "MacAddress"), c.mac);
    // Both checks are needed: a damaged value would also differ from the key, and only
    // unprotecting it shows that the key can be recovered.
    const std::string storedKey = WscValue("Profile0", "Key");
    EXPECT_NE(storedKey, c.key);
    EXPECT_EQ(std::string(UnprotectProfileValue(storedKey.c_str())), c.key);
    // A push-button run has no PIN of its own and stores "0", yet even that value has to be
    // protected.
    const std::string storedPin = WscValue("Common", "PinCode");
    EXPECT_NE(storedPin, "0");
    EXPECT_EQ(std::string(UnprotectProfileValue(storedPin.c_str())), "0");
    EXPECT_EQ(WscValue("Profile1", "SSID"), "") << "unused slots are written empty";
    EXPECT_EQ(WscValue("Profile1", "KeyLength"), "0");

    const std::string file = WscFileText(h);
    // Searching an empty text would find no key and pass, so the file must have content before the
    // search means anything. The search covers the whole text and would catch the key under any
    // section or name.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.find(c.key), std::string::npos) << "the key is never in clear in the file";
    EXPECT_EQ(std::string(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC")), "1");

    // Connected with the credential: the verification stops and nothing connects again.
    AdvanceTo(h, kConfiguredBy + 40000);
    EXPECT_TRUE(connected());
    // The window runs from 51000 to 76000. At one check every ten seconds, a verification that had
    // not stopped would have had time to connect again inside it.
    EXPECT_TRUE(ConnectsAfter(kConfiguredBy + 15000).empty());
  });
}

// The two cases differ in security and key form: a WPA2-PSK passphrase, and a WEP key given as 26
// hexadecimal digits. The last argument turns the case name into the test name, so names must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsButtonRunConnects,
    ::testing::Values(RegistrarCase{"Wpa2PskPassphrase", "home", kHomeSsid,
                                    std::vector<BYTE>(kHomeBssid, kHomeBssid + 6), "32", "8", "001F3A527C10",
                                    kHomePassphrase},
                      RegistrarCase{"WepHexKey", "library", "OakHill-Library", {0x00, 0x1D, 0x7E, 0x2B, 0x63, 0x90},
                                    "1", "2", "001D7E2B6390", "4F616B48696C6C4C6962726172"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WpsButtonRun, TheTenSecondCheckMovesToTheNextCredentialWhenTheConnectionIsLost) {
  RunInFreshProcess([] {
    nlohmann::json scenario = ButtonScenario({"home"});
    // The second credential belongs to another network, so it can still connect once the home
    // access point is gone. Its types are sums of flags: 0x22 is WPA-PSK with WPA2-PSK, and 0x0C
    // is TKIP with AES.
    Network(scenario, "home")["wps"]["credentials"] = {
        Credential(kHomeSsid, kHomePassphrase),
        {{"ssid", "Haverford"}, {"authType", 0x22}, {"encrType", 0x0C}, {"key", "copper kettle morning"}}};
    // The first credential connects, then its access point goes before the first check.
    scenario["timeline"].push_back({{"at", kConfiguredBy + 3000}, {"event", "apDisappears"}, {"ap", "home"}});
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    AdvanceTo(h, kConfiguredBy + 2000);
    EXPECT_EQ(g_nWpsCredentialIndex, 0);
    EXPECT_TRUE(ConnectedToHome());
    // The access point went at 39000. At 44000 the connection is already lost, but the index must
    // not have moved: the change of credential waits for the periodic check and does not follow
    // the loss at once.
    AdvanceTo(h, kConfiguredBy + 8000);
    EXPECT_EQ(g_nWpsCredentialIndex, 0) << "nothing moves before the check";
    EXPECT_EQ(CurrentSsid(), "");
    // By 51000 the first check has found no connection, moved the index from 0 to 1 and connected.
    // The later look at 81000 leaves room for several more checks, which must not move it again.
    AdvanceTo(h, kConfiguredBy + 15000);
    EXPECT_EQ(g_nWpsCredentialIndex, 1);
    EXPECT_EQ(CurrentSsid(), "Haverford");
    AdvanceTo(h, kConfiguredBy + 45000);
    EXPECT_EQ(g_nWpsCredentialIndex, 1) << "connected: the checks have stopped";
    EXPECT_EQ(CurrentSsid(), "Haverford");
  });
}

// The credentials of a case share the home SSID and security, so the key alone decides whether one
// connects.
struct WrongKeyCase {
  const char* name;
  std::vector<std::string> keys;  // of the registrar's credentials for the home network, in order
  bool connects;
};
void PrintTo(const WrongKeyCase& c, std::ostream* os) { *os << c.name; }

class WpsButtonRunWrongKeys : public ::testing::TestWithParam<WrongKeyCase> {};

TEST_P(WpsButtonRunWrongKeys, CredentialsAreTriedInTurnUntilOneConnects) {
  const WrongKeyCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = ButtonScenario({"home"});
    nlohmann::json credentials = nlohmann::json::array();
    for (const std::string& key : c.keys) credentials.push_back(Credential(kHomeSsid, key));
    Network(scenario, "home")["wps"]["credentials"] = credentials;
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    std::vector<bool> tried(c.keys.size(), false);
    // Looks at the index every half second for a minute, 121 times. A credential keeps its turn
    // for about ten seconds, so none can come and go between two looks.
    for (sim::Millis after = 0; after <= 60000; after += 500) {
      AdvanceTo(h, kConfiguredBy + after);
      // The index is used as a subscript just below, so both bounds are fatal checks. They also
      // show that the program wraps to the first credential after the last instead of counting on.
      ASSERT_GE(g_nWpsCredentialIndex, 0);
      ASSERT_LT(g_nWpsCredentialIndex, static_cast<int>(c.keys.size()));
      tried[static_cast<std::size_t>(g_nWpsCredentialIndex)] = true;
    }
    EXPECT_EQ(tried, std::vector<bool>(c.keys.size(), true)) << "every credential had its turn";
    EXPECT_EQ(ConnectedToHome(), c.connects);
    if (c.connects) {
      // The index has to rest on the key that worked, which is 2 in the case where the third
      // connects.
      EXPECT_EQ(c.keys[static_cast<std::size_t>(g_nWpsCredentialIndex)], kHomePassphrase);
      // The loop ended at 96000, so this window is the last 15 seconds, longer than one ten-second
      // turn. Silence there means the tries have stopped; the other branch uses the same window to
      // show that they have not.
      EXPECT_TRUE(ConnectsAfter(kConfiguredBy + 45000).empty()) << "connected: no more tries";
    } else {
      EXPECT_FALSE(ConnectsAfter(kConfiguredBy + 45000).empty()) << "the tries go on";
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WpsButtonRunWrongKeys,
    ::testing::Values(WrongKeyCase{"ThirdConnects", {"not-the-passphrase", "nor-this-one", kHomePassphrase}, true},
                      WrongKeyCase{"NoneConnects", {"not-the-passphrase", "nor-this-one"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No access point, or more than one, is in push-button mode, and either ends the run without
// credentials. decidedBy is the latest tick at which the driver reports this, and the poll is
// judged from there.
struct FailureCase {
  const char* name;
  std::vector<std::string> pressedAps;
  sim::Millis decidedBy;  // the driver has reported the failure
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class WpsButtonRunFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WpsButtonRunFailures, EndWithoutCredentialsAndStopThePoll) {
  const FailureCase c = GetParam();
  RunInFreshProcess([c] {
    ProgramHarness h(ButtonScenario(c.pressedAps));
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    AdvanceTo(h, c.decidedBy + 10000);
    EXPECT_TRUE(g_bWscActive) << "the run was noticed";
    EXPECT_FALSE(StatusPollsAfter(kAdapterPressAt).empty()) << "its status was polled";
    // One second is left for a poll already due when the failure is reported. The nine seconds
    // after it must hold no status request. The check before this one rules out a poll that never
    // began, which would pass here as well.
    EXPECT_TRUE(StatusPollsAfter(c.decidedBy + 1000).empty()) << "a failed run is polled no more";
    EXPECT_EQ(WpsCredentialCount(g_WpsCredentials), 0u);
    EXPECT_EQ(WscFileText(h), "") << "nothing to save";
    EXPECT_FALSE(ConnectedToHome());
  });
}

// With no access point the run lasts the full two minutes, so the failure comes at 150000 and the
// test looks at 160000. Two pressed access points are an overlap, which the first 2 s scan round
// already shows, so it is decided by 32000.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsButtonRunFailures,
    ::testing::Values(FailureCase{"NoAccessPointInPushButtonMode", {}, kAdapterPressAt + 120000},
                      FailureCase{"TwoAccessPointsInPushButtonMode", {"home", "unconfigured"}, kAdapterPressAt + 2000}),
    [](const auto& info) { return std::string(info.param.name); });

// A run that ends configured but with nothing the adapter can use has failed: the station file
// keeps "WSC" 0, so later applies go on applying the user's profile.
struct UnusableCase {
  const char* name;
  nlohmann::json credentials;  // handed out by the home network; null: the table cannot be read
  bool connects;               // with the home credential that follows the unusable one
};

class WpsButtonRunUnusable : public ::testing::TestWithParam<UnusableCase> {};

// The types are open authentication and WEP. The SSID is the home network's, so such a credential
// can be told from the good one by its security and key alone.
nlohmann::json WepCredential(const std::string& key) {
  return {{"ssid", kHomeSsid}, {"authType", 0x01}, {"encrType", 0x02}, {"key", key}};
}

TEST_P(WpsButtonRunUnusable, CredentialsTheAdapterCannotUseAreNeverApplied) {
  const UnusableCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = ButtonScenario({"home"});
    if (!c.credentials.is_null()) Network(scenario, "home")["wps"]["credentials"] = c.credentials;
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    // Armed while the program runs and before the adapter's press at 30000, for a single request,
    // so the one failure is kept for the read of the credential table.
    if (c.credentials.is_null()) {
      sim::Drivers::get().adapter()->faults().failNext(OID_VENDOR_WPS_CREDENTIALS, 1, ERROR_GEN_FAILURE);
    }
    AdvanceTo(h, kConfiguredBy + 25000);

    EXPECT_TRUE(StatusPollsAfter(kConfiguredBy + 1000).empty()) << "the run has ended";
    EXPECT_NE(WscFileText(h), "") << "what the run brought is saved all the same";
    const std::string wsc(ReadProfileIniValue(g_strNetCfgInstanceId, kProfileFileStation, "Config", "WSC"));
    EXPECT_EQ(wsc, c.connects ? "1" : "0");
    EXPECT_EQ(static_cast<bool>(g_bWscActive), c.connects);
    EXPECT_EQ(ConnectedToHome(), c.connects);
    if (c.connects) {
      EXPECT_EQ(g_nWpsCredentialIndex, 1) << "the unusable first credential was passed over";
    } else {
      // Counted from the push itself, not from the end of the run: no attempt may be made at any
      // point, not even one that is given up later.
      EXPECT_TRUE(ConnectsAfter(kAdapterPressAt).empty()) << "nothing was applied";
    }
  });
}

// A WEP key is usable with 5 or 13 characters, or with 10 or 26 hexadecimal digits. The lengths
// here, 16, 0, 7 and 20, match none of these. In the last case the good credential stands second,
// so the run must end connected with index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WpsButtonRunUnusable,
    ::testing::Values(
        UnusableCase{"TheTableCannotBeRead", nullptr, false},
        UnusableCase{"OnlyAWepKeyOfSixteenCharacters", nlohmann::json::array({WepCredential("sixteen-chars-ab")}),
                     false},
        UnusableCase{"OnlyAWepCredentialWithoutAKey", nlohmann::json::array({WepCredential("")}), false},
        UnusableCase{"WepKeysOfSevenAndTwentyCharacters",
                     nlohmann::json::array({WepCredential("seven-7"), WepCredential("twenty-characters-ab")}), false},
        UnusableCase{"ABadWepKeyBeforeTheGoodCredential",
                     nlohmann::json::array({WepCredential("sixteen-chars-ab"), Credential(kHomeSsid, kHomePassphrase)}),
                     true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WpsButtonRun, ACountAndLengthsBeyondTheTableAreCutToTheirFields) {
  RunInFreshProcess([] {
    nlohmann::json scenario = ButtonScenario({"home"});
    nlohmann::json credentials = nlohmann::json::array();
    credentials.push_back(Credential(kHomeSsid, kHomePassphrase));
    // Adds nine to the home credential, ten in all, while the table holds eight. Slot 7 is then
    // overwritten with an SSID of 40 and a key of 90 characters: it is the last slot that is kept,
    // so its cut lengths can be read back.
    for (int i = 1; i < 10; ++i) credentials.push_back(Credential("elsewhere-" + std::to_string(i), "passphrase"));
    credentials[7] = {{"ssid", std::string(40, 'S')}, {"ssidLength", 40}, {"authType", 0x20}, {"encrType", 0x08},
                      {"key", std::string(90, 'k')}, {"keyLength", 90}};
    Network(scenario, "home")["wps"]["credentials"] = credentials;
    ProgramHarness h(scenario);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    AdvanceTo(h, kConfiguredBy + 5000);

    EXPECT_EQ(g_WpsCredentials.Count, 8u);
    EXPECT_EQ(g_WpsCredentials.Credentials[7].SsidLength, 32u);
    EXPECT_EQ(g_WpsCredentials.Credentials[7].KeyLength, 64u);
    EXPECT_EQ(WscValue("Common", "NumberofProfile"), "8");
    char ssid[64] = {};
    ReadProfileIni(g_strNetCfgInstanceId, kProfileFileWps, "Profile7", "SSID", ssid, sizeof ssid);
    EXPECT_EQ(std::string(ssid), std::string(32, 'S'));
    EXPECT_EQ(WscValue("Profile7", "KeyLength"), "64");
    EXPECT_EQ(std::string(UnprotectProfileValue(WscValue("Profile7", "Key").c_str())), std::string(64, 'k'));
    // Sections count from 0, so Profile7 is the eighth and Profile8 would be the first one past
    // the table.
    EXPECT_EQ(WscFileText(h).find("[Profile8]"), std::string::npos);
    EXPECT_TRUE(ConnectedToHome()) << "the first credential still connects";
  });
}

// The files of a folder with their bytes.
std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream bytes;
    // Streaming an empty file sets the fail bit of the target stream. The stream is new for each
    // file, so this cannot spoil the next one, and the empty file is recorded as "".
    bytes << in.rdbuf();
    files[e.path().filename().string()] = bytes.str();
  }
  return files;
}

// Puts the folder on a small disk of its own, with what it holds, and fills that disk.
bool PutOnAFullDisk(const std::filesystem::path& folder) {
  // The files have to be read before the mount, which hides what the folder held. They are written
  // back before the filler takes the rest of the space.
  const std::map<std::string, std::string> held = FolderFiles(folder);
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0) return false;
  for (const auto& [name, bytes] : held) std::ofstream(folder / name, std::ios::binary) << bytes;
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'F');
  // The flush makes each 4096-byte block reach the disk, so the loop stops at the first block the
  // disk refuses; without it the stream's buffer could hide the refusal for a while.
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
  return true;
}

// A run whose credential the disk refuses to store: the file keeps the credential the last
// run stored, the user reads which file and why (on stderr and in the trace), and the run
// still connects with what it brought.
TEST(WpsButtonRun, ACredentialTheDiskRefusesIsSaidAndTheFileKeepsTheLastOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small disk";
  // Both runs get this root, so the second one finds the credential file that the first one
  // stored.
  const std::filesystem::path root = ProgramHarness::MakeSharedRoot();
  std::string wscPath;  // the Windows path of the credential file
  RunInFreshProcess([&] {
    nlohmann::json scenario = ButtonScenario({"home"});
    Network(scenario, "home")["wps"]["pushButton"] = true;
    ProgramHarness h(scenario, root);
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[Advance]\r\nOpenFile=1\r\n");
    h.Start("-s");
    AdvanceTo(h, kConfiguredBy + 5000);
    ASSERT_TRUE(ConnectedToHome());
    ASSERT_NE(WscFileText(h).find("SSID="), std::string::npos);
    h.Stop();
  });
  std::filesystem::path folder;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    // The length test comes first because size() - 4 would wrap round for a shorter name and
    // compare would throw. A name that is nothing but the suffix does not count.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "_wsc") == 0) folder = e.path().parent_path();
  }
  ASSERT_FALSE(folder.empty()) << "no credential file";
  // The trace is read from the top folder of drive C. If the credential file lay there too, the
  // filler would leave the trace no room and the check for its line could not pass.
  ASSERT_NE(folder, root / "drives" / "c") << "the trace must stay off the full disk";
  ASSERT_TRUE(PutOnAFullDisk(folder)) << "cannot mount a small disk";
  // Taken after the disk is filled, so the filler is part of the picture and the later comparison
  // covers the folder as the second run found it.
  const auto before = FolderFiles(folder);

  RunInFreshProcess([&] {
    // The second run brings another network's credential. With the home one again, a file that was
    // rewritten could not be told from a file that was kept.
    nlohmann::json scenario = ButtonScenario({"library"});
    Network(scenario, "library")["wps"]["pushButton"] = true;
    ProgramHarness h(scenario, root);
    ::testing::internal::CaptureStderr();
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    AdvanceTo(h, kConfiguredBy + 5000);
    EXPECT_EQ(CurrentSsid(), "OakHill-Library") << "the run goes on with what it brought";
    const std::string file(ProfileFilePath(g_strNetCfgInstanceId, kProfileFileWps));
    const std::string line = "the WPS credentials could not be saved to " + file +
                             " (There is not enough space on the disk.); the file keeps what it held";
    // The program is stopped before its output is read, so what it writes up to its end is
    // included.
    h.Stop();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("skylet: " + line + "\n"), std::string::npos) << err;
    const std::string trace = h.ReadFile("C:\\Skylet_test.txt").value_or("");
    EXPECT_NE(trace.find(line + "\n"), std::string::npos) << trace;
  });
  // Compared while the small disk is still mounted, since unmounting brings back the folder
  // beneath it. Comparing inside EXPECT_TRUE keeps the filler's bytes out of a failure message.
  EXPECT_TRUE(FolderFiles(folder) == before) << "a stored byte changed, or a temporary was left";
  ::umount2(folder.c_str(), MNT_DETACH);
  // Removal comes after the unmount because a mount point cannot be deleted. The error code form
  // keeps a leftover file from throwing out of a test that has otherwise finished.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

}  // namespace
