// What the adapter hears follows the wireless mode and the country the Advanced page applies:
// a network on a channel the new setting does not allow leaves the Network page and the
// service's scan results after a rescan, and a connect to it finds nothing.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CPageSiteSurveyDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/wlanapi/WlanApi.h"
#include "tests/advanced/AdvancedMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/OpenProfileXml.h"
#include "tests/support/Scenarios.h"

using namespace advanced_test;
using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

constexpr GUID kAdapterGuid = {0x6F3A9C12, 0x4B7E, 0x4D21, {0x9A, 0x35, 0x2C, 0x8E, 0x1F, 0x0B, 0x7D, 0x64}};

CPageSiteSurveyDlg* Survey() { return g_pHideDlg->m_pMainDlg->GetSiteSurveyPage(); }

bool Listed(const std::string& ssid) {
  for (const SurveyRow& r : Survey()->Rows()) {
    if (std::string(r.Ssid) == ssid) return true;
  }
  return false;
}

// The service's scan results as another client of it reads them.
std::vector<std::string> ServiceSsids() {
  HANDLE client = NULL;
  DWORD version = 0;
  std::vector<std::string> out;
  if (WlanOpenHandle(2, NULL, &version, &client) != ERROR_SUCCESS) return out;
  PWLAN_BSS_LIST list = NULL;
  if (WlanGetNetworkBssList(client, &kAdapterGuid, NULL, dot11_BSS_type_any, FALSE, NULL, &list) == ERROR_SUCCESS) {
    for (DWORD i = 0; i < list->dwNumberOfItems; ++i) {
      const DOT11_SSID& s = list->wlanBssEntries[i].dot11Ssid;
      out.emplace_back(reinterpret_cast<const char*>(s.ucSSID), s.uSSIDLength);
    }
    WlanFreeMemory(list);
  }
  WlanCloseHandle(client, NULL);
  return out;
}

bool InService(const std::string& ssid) {
  const std::vector<std::string> all = ServiceSsids();
  return std::find(all.begin(), all.end(), ssid) != all.end();
}

// Joins an open network from outside the program, as another client would; true when the
// service then reports that network as the connection.
bool Joins(ProgramHarness& h, const std::string& ssid) {
  HANDLE client = NULL;
  DWORD version = 0;
  if (WlanOpenHandle(2, NULL, &version, &client) != ERROR_SUCCESS) return false;
  const std::wstring profile = testsupport::OpenProfileXml(ssid);
  WLAN_CONNECTION_PARAMETERS p{wlan_connection_mode_temporary_profile, profile.c_str(), NULL, NULL,
                               dot11_BSS_type_infrastructure, 0};
  bool joined = false;
  if (WlanConnect(client, &kAdapterGuid, &p, NULL) == ERROR_SUCCESS) {
    h.Advance(2000);
    DWORD size = 0;
    PVOID data = NULL;
    if (WlanQueryInterface(client, &kAdapterGuid, wlan_intf_opcode_current_connection, NULL, &size, &data, NULL) ==
        ERROR_SUCCESS) {
      const auto* a = static_cast<const WLAN_CONNECTION_ATTRIBUTES*>(data);
      const DOT11_SSID& s = a->wlanAssociationAttributes.dot11Ssid;
      joined = std::string(reinterpret_cast<const char*>(s.ucSSID), s.uSSIDLength) == ssid;
      WlanFreeMemory(data);
    }
  }
  WlanCloseHandle(client, NULL);
  return joined;
}

void Rescan(ProgramHarness& h) {
  h.Send(Survey()->GetDlgItem(IDC_SURVEY_RESCAN)->GetSafeHwnd(), BM_CLICK);
  // Past the scan and the page's aging of entries it no longer hears.
  h.Advance(20000);
}

struct ReachCase {
  const char* name;
  const char* startMode;     // the driver key's WirelessMode at start
  int combo;                 // what the user changes on the Advanced page
  const char* choice;
  const char* goneSsid;      // an open network the new setting cannot hear
  int goneChannel;
  const char* keptSsid;      // one it still hears
};
void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.name; }

class AdvancedPageReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(AdvancedPageReach, NarrowsWhatIsListedAndJoinable) {
  const ReachCase c = GetParam();
  RunInFreshProcess([c] {
    nlohmann::json scenario = testsupport::DefaultScenario();
    testsupport::AdapterDevice(scenario)["driverKey"]["WirelessMode"] = c.startMode;
    scenario["world"]["networks"].push_back({{"id", "gone"}, {"ssid", c.goneSsid}, {"bssid", "00-21-5A-40-0A-01"},
                                             {"channel", c.goneChannel}, {"signal", -58}});
    ProgramHarness h(scenario);
    h.Start();
    h.Advance(6000);
    Rescan(h);
    ASSERT_TRUE(Listed(c.goneSsid)) << "heard under the setting the machine starts with";
    ASSERT_TRUE(InService(c.goneSsid));
    ASSERT_TRUE(Joins(h, c.goneSsid));

    OpenAdvancedPage(h);
    ASSERT_TRUE(Pick(h, c.combo, c.choice));
    Click(h, IDC_ADV_APPLY);
    h.Advance(2000);
    EXPECT_FALSE(Joins(h, c.goneSsid)) << "the link on a channel the radio left is gone, and cannot be made again";
    Rescan(h);
    EXPECT_FALSE(Listed(c.goneSsid));
    EXPECT_FALSE(InService(c.goneSsid));
    EXPECT_TRUE(Listed(c.keptSsid));
    EXPECT_TRUE(InService(c.keptSsid));
    h.Stop();
  });
}

INSTANTIATE_TEST_SUITE_P(
    Settings, AdvancedPageReach,
    ::testing::Values(
        // A dual-band mode hears 5 GHz; the B/G/N mix does not.
        ReachCase{"ModeWithout5GHz", "5", IDC_ADV_MODE, "802.11 B/G/N mix", "Dock-5G", 40, "Bramble Cafe"},
        // The machine starts in region 1 (channels 1-13); the United States allow 1-11.
        ReachCase{"CountryOfChannels1To11", "9", IDC_ADV_COUNTRY, "United States", "Corner-13", 13, "Haverford"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
