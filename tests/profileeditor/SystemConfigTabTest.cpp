// The General Config tab in the running profile editor: the threshold edits' upper bounds,
// the network type's effect on the other controls, the channel and SSID lists, and stored
// values that lie outside the codes the tab knows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "advanced/CPageAdvanceDlg.h"
#include "controller/AdapterPreparation.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageProfileDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "profiles/CProfileEditorDlg.h"
#include "profiles/store/ProfileIniStore.h"
#include "tests/profileeditor/EditorDriver.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/RunOnUi.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;
using testsupport::AdapterDevice;
using namespace editor_test;

namespace {

// IsWindowVisible also needs every parent window to be visible, so a control counts as shown only
// while its tab page is open.
bool Shown(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowVisible() != FALSE; }
bool Enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// Reads the list through window messages, in list order, so an index here is also the combo's item
// index. CB_GETLBTEXT is given no buffer size: each text must fit in 64 bytes with its ending
// zero. If CB_GETCOUNT fails it returns -1, the loop does not run and the result is empty.
std::vector<std::string> Items(ProgramHarness& h, CWnd* page, int id) {
  const HWND combo = page->GetDlgItem(id)->GetSafeHwnd();
  std::vector<std::string> items;
  const LRESULT count = h.Send(combo, CB_GETCOUNT);
  for (LRESULT i = 0; i < count; ++i) {
    char text[64] = {0};
    h.Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  return items;
}

// The item the combo shows selected, as the user reads it.
std::string SelectedText(ProgramHarness& h, CWnd* page, int id) {
  const HWND combo = page->GetDlgItem(id)->GetSafeHwnd();
  const LRESULT item = h.Send(combo, CB_GETCURSEL);
  // CB_GETCURSEL returns CB_ERR, which is -1, when no item is selected. The text "(none)" equals
  // no channel, so a comparison then fails with a readable message.
  if (item < 0) return "(none)";
  char text[64] = {0};
  h.Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return text;
}

TEST(GeneralConfigTab, AThresholdAboveItsRangeIsToldAndReplacedByTheMaximum) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    Type(h, General(), IDC_SYS_RTS, "3000");
    // A box that never came becomes "(no box)", so the test fails on a text comparison that shows
    // what happened.
    EXPECT_EQ(TakeMessage(h).value_or("(no box)"), "The Range is 0 to 2347!");
    // The member and the edit are checked separately, since the maximum has to reach both the
    // value that is kept and the text the user sees.
    EXPECT_EQ(General()->RtsThreshold, 2347);
    EXPECT_EQ(h.DlgItemText(General()->GetSafeHwnd(), IDC_SYS_RTS), "2347");
    Type(h, General(), IDC_SYS_FRAG, "2400");
    EXPECT_EQ(TakeMessage(h).value_or("(no box)"), "The Range is 256 to 2346!");
    EXPECT_EQ(h.DlgItemText(General()->GetSafeHwnd(), IDC_SYS_FRAG), "2346");
    // Lower bounds are the editor's to check on OK.
    Type(h, General(), IDC_SYS_FRAG, "100");
    EXPECT_EQ(TakeMessage(h), std::nullopt);
    h.Stop();
  });
}

TEST(GeneralConfigTab, AdhocShowsPreambleAndChannelsAndTakes8021XAway) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    OpenNew(h);
    CWnd* g = General();
    EXPECT_EQ(General()->NetworkType, 1) << "a new profile is for an access point";
    EXPECT_FALSE(Shown(g, IDC_SYS_PREAMBLE));
    EXPECT_FALSE(Shown(g, IDC_SYS_CHANNEL));
    EXPECT_FALSE(Shown(g, IDC_SYS_TX_POWER_LABEL)) << "the power step is never offered";
    EXPECT_TRUE(Shown(g, IDC_SYS_RTS_LABEL)) << "this adapter's family has the radio settings";

    // 802.1X is switched on first so that the change to ad hoc has something to take away: the
    // 802.1X button is enabled here and must be disabled afterwards.
    Click(h, Editor()->m_pBtnSecurity);
    Command(h, Security(), IDM_CIPHER_WEP);
    EXPECT_TRUE(Shown(Security(), IDC_SEC_8021X)) << "Open with WEP offers 802.1X";
    Click(h, Security(), IDC_SEC_8021X);
    EXPECT_TRUE(Editor()->m_pBtn8021X->IsWindowEnabled());

    Click(h, Editor()->m_pBtnGeneral);
    // List position and code run in opposite directions: item 1 is ad hoc with NetworkType 0, and
    // item 0 is infrastructure with NetworkType 1.
    Choose(h, g, IDC_SYS_NETWORK_TYPE, 1);
    EXPECT_EQ(General()->NetworkType, 0);
    EXPECT_TRUE(Shown(g, IDC_SYS_PREAMBLE));
    EXPECT_TRUE(Shown(g, IDC_SYS_CHANNEL));
    EXPECT_FALSE(Enabled(g, IDC_SYS_POWER_SAVE));
    EXPECT_FALSE(Shown(Security(), IDC_SEC_8021X));
    EXPECT_FALSE(Editor()->m_pBtn8021X->IsWindowEnabled());
    for (const std::string& channel : Items(h, g, IDC_SYS_CHANNEL)) {
      EXPECT_NE(channel, "34");
      EXPECT_NE(channel, "38");
      EXPECT_NE(channel, "42");
      EXPECT_NE(channel, "46");
    }
    EXPECT_EQ(h.Send(g->GetDlgItem(IDC_SYS_CHANNEL)->GetSafeHwnd(), CB_GETCURSEL), 0)
        << "no channel yet: the first is chosen";

    // Long preamble on an ad hoc profile; back on infrastructure it is Auto again.
    Choose(h, g, IDC_SYS_PREAMBLE, 1);
    EXPECT_EQ(General()->Preamble, 1);
    Choose(h, g, IDC_SYS_NETWORK_TYPE, 0);
    EXPECT_EQ(General()->NetworkType, 1);
    EXPECT_EQ(General()->Preamble, 0);
    EXPECT_FALSE(Shown(g, IDC_SYS_PREAMBLE));
    EXPECT_TRUE(Enabled(g, IDC_SYS_POWER_SAVE));
    h.Stop();
  });
}

TEST(GeneralConfigTab, TheSsidListHoldsTheScannedNetworksWithTheirBssids) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    // The harness's clock is moved on before the editor opens, so that the SSID list has scanned
    // networks to hold.
    h.Advance(6000);
    OpenNew(h);
    const std::vector<std::string> ssids = Items(h, General(), IDC_SYS_SSID);
    ASSERT_FALSE(ssids.empty());
    std::vector<std::string> bssids;
    // The BSSID is in column 1 of the same row as the SSID. It is read from the control object and
    // not by a message, so the call goes through RunOnUi. Pushing in row order keeps bssids[i]
    // paired with ssids[i].
    testsupport::RunOnUi(h, [&] {
      for (std::size_t i = 0; i < ssids.size(); ++i) {
        bssids.push_back(std::string(General()->m_comboSsid.GetColumnText(static_cast<int>(i), 1)));
      }
    });
    // The flag makes sure the network was found at all; without it, a list that lacks
    // "Lindqvist-Home" would skip the BSSID check and pass.
    bool home = false;
    for (std::size_t i = 0; i < ssids.size(); ++i) {
      if (ssids[i] != "Lindqvist-Home") continue;
      home = true;
      EXPECT_EQ(bssids[i], "001F3A527C10") << "the BSSID as twelve upper-case hex digits";
    }
    EXPECT_TRUE(home);
    h.Stop();
  });
}

TEST(GeneralConfigTab, NewProfileNamesFollowTheLargestProfNumber) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    for (const char* name : {"PROF1", "prof7", "Home", "PROF3x"}) {
      WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, name, "NetworkType", "1");
    }
    // The names went straight into the profile INI while the program was running, so the page must
    // read its list again before a new name is worked out. The numbers are then 1, 7 and 3, "Home"
    // has none, and the largest plus one gives PROF8.
    testsupport::RunOnUi(h, [] { Main()->GetProfilePage()->RefreshProfileList(); });
    OpenNew(h);
    EXPECT_EQ(std::string(General()->ProfileName), "PROF8") << "prof7 counts in any case; PROF3x as 3";
    h.Stop();
  });
}

// A stored profile as another program version or a hand edit may have left it.
struct StoredCase {
  // The stored pairs are written to the INI before the editor opens, loaded checks the tabs while
  // it is open, and the saved pairs are compared after OK. Keys that are not in saved are not
  // checked.
  const char* name;
  std::vector<std::pair<std::string, std::string>> stored;
  std::function<void(ProgramHarness&)> loaded;
  std::vector<std::pair<std::string, std::string>> saved;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValues, LoadIntoTheTabsAndAreWrittenBackInTheirCodes) {
  const StoredCase c = GetParam();
  RunInFreshProcess([&c] {
    ProgramHarness h(Machine());
    h.Start();
    // The SSID goes in first, so that each case has a network name without listing one. A case's
    // own pairs are written after it and may replace it.
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Kept", "SSID", "Oak Street");
    for (const auto& [key, value] : c.stored) {
      WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Kept", key.c_str(), value.c_str());
    }
    OpenEdit(h, "Kept");
    // This has to run before OK, while the editor still shows what was loaded and nothing has been
    // written back.
    c.loaded(h);
    PressOk(h, Editor());
    // No message box means the editor's checks let the loaded values through, so the INI now holds
    // what the tabs gave.
    EXPECT_EQ(TakeMessage(h), std::nullopt);
    for (const auto& [key, value] : c.saved) EXPECT_EQ(Value("Kept", key), value) << key;
    h.Stop();
  });
}

// The INI's codes are not the tabs' indexes. PSMode 1 loads as PowerSave 1 and is saved as 2;
// PreambleType 1 loads as Preamble 0 and is saved as 2. WEPKeyUse counts from 1 and
// DefaultKeyIndex from 0, so a stored 9 or 0 falls back to index 0 and is saved as 1. A change to
// either the load or the save mapping shows up here, because each case goes through both.
const StoredCase kStored[] = {
    // Channel 12 of Japan's list is not offered here: the list shows its first channel
    // selected, and that is what OK saves.
    {"JapanChannelTwelve", {{"NetworkType", "0"}, {"Channel", "212"}},
     [](ProgramHarness& h) { EXPECT_EQ(SelectedText(h, General(), IDC_SYS_CHANNEL), "1"); }, {{"Channel", "1"}}},
    {"PowerSaveOneIsPsm", {{"PSMode", "1"}}, [](ProgramHarness&) { EXPECT_EQ(General()->PowerSave, 1); }, {{"PSMode", "2"}}},
    {"PowerSaveAboveTwoIsCam", {{"PSMode", "5"}}, [](ProgramHarness&) { EXPECT_EQ(General()->PowerSave, 0); }, {{"PSMode", "0"}}},
    {"PreambleOneIsAuto", {{"NetworkType", "0"}, {"PreambleType", "1"}},
     [](ProgramHarness&) { EXPECT_EQ(General()->Preamble, 0); }, {{"PreambleType", "2"}}},
    {"TransmitKeyOutsideOneToFourIsKeyOne", {{"AuthMode", "1"}, {"CipherMode", "0"}, {"WEPKeyUse", "9"},
                                             {"WEPKey1", "0a1b2c3d4e"}},
     [](ProgramHarness&) { EXPECT_EQ(Security()->DefaultKeyIndex, 0); }, {{"WEPKeyUse", "1"}, {"WEPKey1", "0a1b2c3d4e"}}},
    {"TransmitKeyZeroIsKeyOne", {{"WEPKeyUse", "0"}}, [](ProgramHarness&) { EXPECT_EQ(Security()->DefaultKeyIndex, 0); },
     {{"WEPKeyUse", "1"}}},
    {"ThresholdsAboveTheirRangeAreClamped", {{"UseRts", "1"}, {"RtsThresh", "5000"}, {"UseFrag", "1"}, {"FragThresh", "9"}},
     [](ProgramHarness&) {
       // Loading clamps at both ends: 5000 comes down to 2347 and 9 goes up to 256. Typing
       // differs, as there only the upper bound is applied at once.
       EXPECT_EQ(General()->RtsThreshold, 2347);
       EXPECT_EQ(General()->FragThreshold, 256);
     },
     {{"RtsThresh", "2347"}, {"FragThresh", "256"}}},
    {"NoNetworkTypeIsInfrastructure", {{"AuthMode", "4"}, {"CipherMode", "4"}, {"WPAPSK", "amber-lantern-42"}},
     [](ProgramHarness&) {
       // With no NetworkType stored, the two tabs still have to agree: NetworkType on one and
       // Infrastructure on the other are both 1. OK then writes the key that was absent.
       EXPECT_EQ(General()->NetworkType, 1);
       EXPECT_EQ(Security()->Infrastructure, 1);
       EXPECT_EQ(Security()->AuthIndex, 4);
     },
     {{"NetworkType", "1"}, {"AuthMode", "4"}, {"CipherMode", "4"}}},
    {"UnknownAuthModeKeepsOpen", {{"AuthMode", "2"}, {"CipherMode", "3"}},
     [](ProgramHarness&) {
       // The cipher stored beside an unknown AuthMode is dropped as well, so both indexes are 0.
       // They are saved as AuthMode 0 and CipherMode 1, since cipher index 0 has the code 1 in the
       // INI.
       EXPECT_EQ(Security()->AuthIndex, 0);
       EXPECT_EQ(Security()->CipherIndex, 0);
     },
     {{"AuthMode", "0"}, {"CipherMode", "1"}}},
    {"CertificateLengthAboveTheField", {{"ClientCertLen", "400"}, {"ClientCertData", std::string(800, 'a')}},
     [](ProgramHarness&) { EXPECT_EQ(Editor()->m_ProfileSecurity.ClientCertLength, 0u) << "reset when shown"; },
     {{"ClientCertLen", "0"}}},
};

INSTANTIATE_TEST_SUITE_P(Profiles, StoredValues, ::testing::ValuesIn(kStored), testsupport::PrintedCaseName());


// APPLY on the Advanced page ends by bringing an open editor's General Config tab up to the
// new settings: an ad hoc profile's channel list follows the country chosen.
TEST(GeneralConfigTab, FollowsTheCountryThatTheAdvancedPageApplies) {
  RunInFreshProcess([] {
    ProgramHarness h(Machine());
    h.Start();
    Click(h, Main()->m_pBtnAdvanced);
    CPageAdvanceDlg* advanced = Main()->m_pAdvancedPage;
    // The Advanced page has to be open before the editor is, because its APPLY is pressed later
    // while the editor stays open.
    ASSERT_TRUE(advanced->IsWindowVisible());
    OpenNew(h);
    CWnd* g = General();
    // The channel list belongs to ad hoc profiles, so the new profile is switched from
    // infrastructure before the list is read.
    Choose(h, g, IDC_SYS_NETWORK_TYPE, 1);
    ASSERT_EQ(General()->NetworkType, 0);
    const auto has14 = [](const std::vector<std::string>& channels) {
      return std::find(channels.begin(), channels.end(), "14") != channels.end();
    };
    // Checked before the country changes, so that finding 14 at the end can only be the result of
    // APPLY.
    ASSERT_FALSE(has14(Items(h, g, IDC_SYS_CHANNEL)));

    const HWND country = advanced->GetDlgItem(IDC_ADV_COUNTRY)->GetSafeHwnd();
    const std::string japan = "Japan";
    // Starting at -1 searches the whole list from its top, and the exact search takes only an item
    // whose full text matches. Looking the country up by name keeps the test independent of its
    // place in the list.
    const LRESULT index =
        h.Send(country, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(japan.c_str()));
    ASSERT_NE(index, CB_ERR);
    h.Send(country, CB_SETCURSEL, static_cast<WPARAM>(index));
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice would
    // cause is sent by hand. Without it the page would not be told of the new selection.
    h.Send(advanced->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_ADV_COUNTRY, CBN_SELCHANGE),
           reinterpret_cast<LPARAM>(country));
    // The click is posted and not sent, so the test does not wait inside it. Moving the clock on
    // afterwards gives APPLY time to run through before the list is read again.
    h.Post(advanced->GetDlgItem(IDC_ADV_APPLY)->GetSafeHwnd(), BM_CLICK);
    h.Advance(6000);
    EXPECT_TRUE(has14(Items(h, g, IDC_SYS_CHANNEL))) << "Japan's 2.4 GHz channels run to 14";
    h.Stop();
  });
}

// A family of the lower 5 GHz band (34 to 48 every 2 channels in region 10) on an ad hoc
// profile: 34, 38, 42 and 46 are never offered, the channels between them are, and a profile
// stored on 44 opens with 44 selected.
TEST(GeneralConfigTab, TheLowerBandOffersNoneOf34To46AndAStoredChannelIsSelected) {
  RunInFreshProcess([] {
    nlohmann::json machine = Machine();
    // The VID and PID here must match the DeviceID_1 entry written to the program INI below; that
    // match is what makes the adapter family 5.
    AdapterDevice(machine)["hardwareIds"] = {"USB\\VID_3A21&PID_5005&REV_0001", "USB\\VID_3A21&PID_5005"};
    nlohmann::json& key = AdapterDevice(machine)["driverKey"];
    key["CountryRegionABand"] = "10";
    key["WirelessMode"] = "3";  // A/B/G mixed: ad hoc cells in the 5 GHz band too
    key["AdhocOfdm"] = "4";
    ProgramHarness h(machine);
    // The INI has to be in place before Start, because the family is already expected to be set
    // right after it.
    h.WriteFile(ProgramHarness::ProgramIniPath(), "[KEVA3]\r\nDeviceID_1=USB\\VID_3A21&PID_5005\r\n");
    h.Start();
    ASSERT_EQ(g_nChipFamily, 5) << "the adapter is of the family the program INI names";
    // The 5 GHz region sits in the seven bits above the low byte of g_nCountryRegion, so shifting
    // by 8 and masking with 0x7F must give back the 10 set in CountryRegionABand.
    ASSERT_EQ((g_nCountryRegion >> 8) & 0x7F, 10);
    OpenNew(h);
    CWnd* g = General();
    Choose(h, g, IDC_SYS_NETWORK_TYPE, 1);
    ASSERT_EQ(General()->NetworkType, 0);
    const std::vector<std::string> channels = Items(h, g, IDC_SYS_CHANNEL);
    auto offered = [&channels](const std::string& channel) {
      return std::find(channels.begin(), channels.end(), channel) != channels.end();
    };
    // The whole list is joined into one text so that a failed check shows which channels were
    // offered.
    std::string all;
    for (const std::string& channel : channels) all += channel + " ";
    for (const char* channel : {"36", "40", "44", "48", "52", "64"}) EXPECT_TRUE(offered(channel)) << channel << " among " << all;
    for (const char* channel : {"34", "38", "42", "46"}) EXPECT_FALSE(offered(channel)) << channel << " among " << all;
    // Cancel drops the new profile and closes the editor, so that it can be opened again for the
    // stored one.
    Click(h, Editor(), IDC_PANE_CANCEL);

    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Cell", "SSID", "Campfire");
    // NetworkType 0 makes the stored profile ad hoc, the type for which the tab offers a channel.
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Cell", "NetworkType", "0");
    WriteProfileIni(g_strNetCfgInstanceId, kProfileFileProfiles, "Cell", "Channel", "44");
    OpenEdit(h, "Cell");
    const HWND combo = General()->m_comboChannel.GetSafeHwnd();
    const LRESULT selected = h.Send(combo, CB_GETCURSEL);
    // CB_ERR is negative, so the test stops here when nothing is selected and does not ask for the
    // text of an item that does not exist.
    ASSERT_GE(selected, 0);
    char text[16] = {0};
    h.Send(combo, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(text));
    // The text is compared and not the index, because the position of 44 depends on which channels
    // the region and the family add before it.
    EXPECT_STREQ(text, "44");
    h.Stop();
  });
}

}  // namespace
