// Notifications of the service as controller messages.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "controller/ControllerIds.h"
#include "nativewifi/CNativeWifi.h"
#include "nativewifi/CWlanNotifySink.h"
#include "tests/nativewifi/NativeWifiMachine.h"

namespace nativewifi_test {
namespace {

// The sink is created for kOwn; kOther stands for a second adapter whose notifications share the
// same callback.
const GUID kOwn = {0x6F3A9C12, 0x4B7E, 0x4D21, {0x9A, 0x35, 0x2C, 0x8E, 0x1F, 0x0B, 0x7D, 0x64}};
const GUID kOther = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

struct SinkCase {
  const char* label;
  DWORD source;
  DWORD code;
  bool own;
  int softwareRadio;  // -1: no radio data
  // The complete list in order; empty means that nothing may be posted.
  std::vector<UINT> posted;
};
void PrintTo(const SinkCase& c, std::ostream* os) { *os << c.label; }

// Codes have meaning only together with their source: 7 is a finished scan from ACM but a radio
// change from MSM. Interface arrival is the one event here that is posted for a foreign interface
// as well.
const SinkCase kCases[] = {
    {"ScanComplete", WLAN_NOTIFICATION_SOURCE_ACM, 7, true, -1, {WMU_SCAN_COMPLETE}},
    {"ScanCompleteOfAnotherInterface", WLAN_NOTIFICATION_SOURCE_ACM, 7, false, -1, {}},
    {"ScanFail", WLAN_NOTIFICATION_SOURCE_ACM, 8, true, -1, {WMU_SCAN_FAILED}},
    {"ConnectionComplete", WLAN_NOTIFICATION_SOURCE_ACM, 10, true, -1, {WMU_WLAN_CONNECTION_COMPLETE}},
    {"ConnectionAttemptFailIsOnlyReported", WLAN_NOTIFICATION_SOURCE_ACM, 11, true, -1,
     {WMU_WLAN_CONNECTION_ATTEMPT_FAIL}},
    {"ConnectionAttemptFailOfAnotherInterface", WLAN_NOTIFICATION_SOURCE_ACM, 11, false, -1, {}},
    {"InterfaceArrivalOwn", WLAN_NOTIFICATION_SOURCE_ACM, 13, true, -1, {WMU_WLAN_INTERFACE_ARRIVAL}},
    {"InterfaceArrivalOfAnyInterface", WLAN_NOTIFICATION_SOURCE_ACM, 13, false, -1, {WMU_WLAN_INTERFACE_ARRIVAL}},
    {"Disconnected", WLAN_NOTIFICATION_SOURCE_ACM, 21, true, -1, {WMU_WLAN_DISCONNECTED}},
    {"ConnectionStartIsIgnored", WLAN_NOTIFICATION_SOURCE_ACM, 9, true, -1, {}},
    {"RoamingEnd", WLAN_NOTIFICATION_SOURCE_MSM, 6, true, -1, {WMU_WLAN_ROAMING_END}},
    {"MsmCodeSevenIsNotScanComplete", WLAN_NOTIFICATION_SOURCE_MSM, 7, true, 1, {WMU_RADIO_ON}},
    {"RadioOff", WLAN_NOTIFICATION_SOURCE_MSM, 7, true, 2, {WMU_RADIO_OFF}},
    {"RadioUnknown", WLAN_NOTIFICATION_SOURCE_MSM, 7, true, 0, {}},
    {"RadioWithoutData", WLAN_NOTIFICATION_SOURCE_MSM, 7, true, -1, {}},
    {"RadioOfAnotherInterface", WLAN_NOTIFICATION_SOURCE_MSM, 7, false, 1, {}},
    {"OtherSource", WLAN_NOTIFICATION_SOURCE_ONEX, 7, true, -1, {}},
};

class SinkDispatchTest : public testing::TestWithParam<SinkCase> {};

TEST_P(SinkDispatchTest, PostsTheMessagesOfTheNotification) {
  const SinkCase& t = GetParam();
  NativeWifiMachine m;
  HANDLE none = NULL;  // no registration: the dispatch alone
  WLAN_INTERFACE_INFO info = {};
  info.InterfaceGuid = kOwn;
  CWlanNotifySink sink(&none, &info, m.window());
  WLAN_NOTIFICATION_DATA data = {};
  data.NotificationSource = t.source;
  data.NotificationCode = t.code;
  data.InterfaceGuid = t.own ? kOwn : kOther;
  // The hardware state is on in every case, so the expected message follows the software state: 1
  // on, 2 off, 0 unknown. With -1 the structure is never attached to the notification.
  WLAN_PHY_RADIO_STATE radio = {0, static_cast<DOT11_RADIO_STATE>(t.softwareRadio), dot11_radio_state_on};
  if (t.softwareRadio >= 0) {
    data.pData = &radio;
    data.dwDataSize = sizeof radio;
  }
  // Calls the callback as the service would, with the sink as its context.
  CWlanNotifySink::Callback(&data, &sink);
  EXPECT_EQ(m.Posted(), t.posted);
  // A call without data or without a context must return quietly and post nothing.
  CWlanNotifySink::Callback(nullptr, &sink);
  CWlanNotifySink::Callback(&data, nullptr);
  EXPECT_TRUE(m.Posted().empty());
}

INSTANTIATE_TEST_SUITE_P(Notifications, SinkDispatchTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

int Count(const std::vector<UINT>& posted, UINT message) {
  return static_cast<int>(std::count(posted.begin(), posted.end(), message));
}

TEST(NotifySinkTest, ScanCompleteArrivesOnceAcrossReinitialisationAndNeverAfterClose) {
  NativeWifiMachine m;
  CNativeWifi nw;
  ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);
  // Initialising again has to replace the first registration; if both were alive, the single scan
  // below would post its completion twice.
  ASSERT_EQ(nw.Init(kAdapterName, m.window(), 1), 0u);  // the first sink is gone by now
  ASSERT_TRUE(nw.Scan());
  m.Advance(2000);
  EXPECT_EQ(Count(m.Posted(), WMU_SCAN_COMPLETE), 1);

  // Copied before Close, because the scan further down needs the interface after nw has let go of
  // it.
  const GUID guid = nw.Interface().InterfaceGuid;
  nw.Close();
  HANDLE other = NULL;
  DWORD negotiated = 0;
  // A second client scans the same interface, so the service does have a completion to announce.
  // An empty queue then shows that the closed object no longer listens, not that nothing happened.
  ASSERT_EQ(WlanOpenHandle(2, NULL, &negotiated, &other), 0u);
  ASSERT_EQ(WlanScan(other, &guid, NULL, NULL, NULL), 0u);
  m.Advance(2000);
  EXPECT_TRUE(m.Posted().empty());
  WlanCloseHandle(other, NULL);
}

}  // namespace
}  // namespace nativewifi_test
