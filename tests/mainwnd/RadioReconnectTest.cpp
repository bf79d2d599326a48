// The main window's Radio button switches the radio off and on again; when it comes back,
// the wireless service connects again by itself with the auto-mode profile the program's
// connect stored, and the Status page shows that link.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "mainwnd/CLinkStatusDlg.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "tests/applyconfig/ApplyMachine.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/Scenarios.h"

using testsupport::ProgramHarness;
using testsupport::RunInFreshProcess;

namespace {

// Drives the running program through its harness in a fresh process, clicking the same button
// twice. After each change the test reads the link through a WLAN client of its own, so the checks
// rest on the service's view and not only on the program's flags. The reading taken before the
// first click is the reference for the one after the second.
constexpr GUID kAdapterGuid = {0x6F3A9C12, 0x4B7E, 0x4D21, {0x9A, 0x35, 0x2C, 0x8E, 0x1F, 0x0B, 0x7D, 0x64}};

// Null while g_pHideDlg is null, so the test calls it only once the program has started.
CSkylet2007Dlg* Main() { return g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr; }

struct Link {
  bool connected = false;
  std::wstring profile;
  WLAN_CONNECTION_MODE mode = wlan_connection_mode_invalid;
};

// The connection as another client of the service reads it.
Link Current() {
  // If opening the client or the query fails, these defaults are returned, so a false connected
  // covers both a failed query and an idle interface.
  Link l;
  HANDLE client = NULL;
  DWORD version = 0;
  if (WlanOpenHandle(2, NULL, &version, &client) != ERROR_SUCCESS) return l;
  DWORD size = 0;
  PVOID data = NULL;
  if (WlanQueryInterface(client, &kAdapterGuid, wlan_intf_opcode_current_connection, NULL, &size, &data, NULL) ==
      ERROR_SUCCESS) {
    const auto* a = static_cast<const WLAN_CONNECTION_ATTRIBUTES*>(data);
    l.connected = a->isState == wlan_interface_state_connected;
    // The name is copied into the wstring here because WlanFreeMemory releases the block just
    // below.
    l.profile = a->strProfileName;
    l.mode = a->wlanConnectionMode;
    WlanFreeMemory(data);
  }
  WlanCloseHandle(client, NULL);
  return l;
}

TEST(RadioButton, OffAndOnAgainReconnectsTheAutoProfile) {
  RunInFreshProcess([] {
    ProgramHarness h(testsupport::DefaultScenario());
    h.Start();
    h.Advance(6000);
    applyconfig_test::WriteConfig({{"SSID", "Lindqvist-Home"}, {"NetworkType", "1"}, {"AuthMode", "7"},
                                   {"CipherMode", "6"}, {"WPAPSK", "amber-lantern-42"}});
    applyconfig_test::Reapply(h);
    h.Advance(4000);
    const Link before = Current();
    ASSERT_TRUE(before.connected);

    h.Send(Main()->m_pBtnRadio->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    ASSERT_FALSE(g_bRadioOn);
    EXPECT_FALSE(Current().connected);

    h.Send(Main()->m_pBtnRadio->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    ASSERT_TRUE(g_bRadioOn);
    const Link after = Current();
    ASSERT_TRUE(after.connected) << "the service connects by itself when the radio is back";
    EXPECT_EQ(after.profile, before.profile);
    // A connect asked for through WlanConnect carries the caller's mode, such as
    // wlan_connection_mode_profile; auto shows that the service chose the profile itself.
    EXPECT_EQ(after.mode, wlan_connection_mode_auto);

    h.Send(Main()->GetStatusBarButton()->GetSafeHwnd(), BM_CLICK);
    h.Advance(4000);
    // rfind from position 0 can match only at the start, so 0 means the text begins with this
    // prefix and npos that it does not.
    EXPECT_EQ(h.DlgItemText(Main()->m_pStatusPage->GetSafeHwnd(), IDC_LINK_STATUS).rfind("Lindqvist-Home <--> ", 0), 0u);
    h.Stop();
  });
}

}  // namespace
