/*
 * Drives the WPS page by window messages and reads the outcome from the page, the simulated
 * driver's log and the Native Wifi API. StartOnWpsPage comes first: it opens the page and waits
 * for its first scan, and the helpers that go through Page() dereference it unchecked. Nothing is
 * cached here, so each call sees the current window, log or profile store. The profile helpers
 * open and close their own WLAN client on every call.
 */
#include "tests/wps/WpsPageMachine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "controller/CHideDlg.h"
#include "controller/CoreGlobals.h"
#include "driver/OidCatalog.h"
#include "mainwnd/CSkylet2007Dlg.h"
#include "mainwnd/CTabDialog.h"
#include "platform/wlanapi/WlanApi.h"
#include "sim/driver/Drivers.h"
#include "tests/support/OpenProfileXml.h"
#include "tests/support/Scenarios.h"

namespace wps_test {

namespace {

constexpr int kWpsBarButton = 1279;
// Bit that WpsSetsAfter strips from a logged OID before looking it up among the catalogue's codes.
constexpr ULONG kSetMarker = 0x00800000;

// Takes the first interface listed, or returns an all-zero GUID when the enumeration fails or
// finds none. The client handle stays the caller's to close.
GUID InterfaceGuid(HANDLE client) {
  WLAN_INTERFACE_INFO_LIST* list = NULL;
  GUID guid = {};
  if (WlanEnumInterfaces(client, NULL, &list) == ERROR_SUCCESS && list != NULL && list->dwNumberOfItems > 0) {
    guid = list->InterfaceInfo[0].InterfaceGuid;
  }
  // The list belongs to the WLAN API's allocator. The GUID was copied out by value, so it outlives
  // the list.
  if (list != NULL) WlanFreeMemory(list);
  return guid;
}

}  // namespace

// Looks the page up afresh and gives null once the main window or the page is gone, which tests
// use to see the page close. Don't keep the pointer across such a change.
CPageWPSDlg* Page() {
  CSkylet2007Dlg* main = g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr;
  return main != nullptr ? main->GetWpsPage() : nullptr;
}

CPageWPSProfile* Pane() {
  CSkylet2007Dlg* main = g_pHideDlg != nullptr ? g_pHideDlg->m_pMainDlg : nullptr;
  return main != nullptr ? main->m_pWpsProfilePane : nullptr;
}

// A failed ASSERT leaves only this helper; the calling test carries on after it.
void StartOnWpsPage(testsupport::ProgramHarness& h) {
  h.Start();
  ASSERT_TRUE(h.Running());
  CSkylet2007Dlg* main = g_pHideDlg->m_pMainDlg;
  ASSERT_NE(main, nullptr);
  h.Post(GetDlgItem(main->m_pTabHost->GetSafeHwnd(), kWpsBarButton), BM_CLICK);
  ASSERT_NE(Page(), nullptr);
  // Six simulated seconds for the scan; FocusApRow needs the rows it brings.
  h.Advance(6000);
  ASSERT_FALSE(Page()->ApRows().empty()) << "the first scan lists the WPS access points";
}

void Click(testsupport::ProgramHarness& h, CWnd* dialog, int id) {
  h.Send(dialog->GetDlgItem(id)->GetSafeHwnd(), BM_CLICK);
}

void ChooseComboItem(testsupport::ProgramHarness& h, CWnd* dialog, int id, int item) {
  const HWND combo = dialog->GetDlgItem(id)->GetSafeHwnd();
  h.Send(combo, CB_SETCURSEL, static_cast<WPARAM>(item));
  // CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so the notification is sent by hand.
  // Without it the selection would change but the page's handler would not run.
  h.Send(dialog->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// WM_SETTEXT replaces the whole text and produces no key messages, so filtering of single
// keystrokes is not exercised.
void TypeText(testsupport::ProgramHarness& h, CWnd* dialog, int id, const std::string& text) {
  h.Send(dialog->GetDlgItem(id)->GetSafeHwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The row's index in ApRows() is used as its index in the list control, so both must have the same
// order. The rows are the page's own, so no simulated time may pass between the search and the
// message.
void FocusApRow(testsupport::ProgramHarness& h, const std::string& ssid) {
  const std::vector<WpsApItem>& rows = Page()->ApRows();
  const auto it = std::find_if(rows.begin(), rows.end(), [&ssid](const WpsApItem& r) { return std::string(r.strSsid) == ssid; });
  ASSERT_NE(it, rows.end()) << ssid << " is listed";
  LVITEM item = {};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  h.Send(Page()->GetDlgItem(IDC_WPS_AP_LIST)->GetSafeHwnd(), LVM_SETITEMSTATE, static_cast<WPARAM>(it - rows.begin()),
         reinterpret_cast<LPARAM>(&item));
}

std::string PinText(testsupport::ProgramHarness& h) { return h.DlgItemText(Page()->GetSafeHwnd(), IDC_WPS_PIN); }
std::string StatusText(testsupport::ProgramHarness& h) { return h.DlgItemText(Page()->GetSafeHwnd(), IDC_WPS_STATUS); }

bool PageTimerArmed(UINT_PTR id) {
  for (const plat::TimerInfo& t : plat::ListTimers(Page()->GetSafeHwnd())) {
    if (t.id == id) return true;
  }
  return false;
}

// Requests logged in the same millisecond as tick are included. Tests rely on this: they read the
// clock just before a click, and the click's requests may carry that very tick.
std::vector<ULONG> WpsSetsAfter(sim::Millis tick) {
  const ULONG wanted[] = {OID_VENDOR_WPS_AP_AUTO_SELECT, OID_VENDOR_WPS_START, OID_VENDOR_WPS_CREDENTIALS_TO_DRIVER,
                          OID_VENDOR_WPS_ASSOC_IE, OID_VENDOR_WPS_PROBE_IE};
  std::vector<ULONG> out;
  for (const sim::RequestRecord& r : sim::Drivers::get().log().entries()) {
    if (r.tick < tick || !r.set) continue;
    // Compared without the marker but returned as logged, so expected values need the marker
    // added.
    if (std::find(std::begin(wanted), std::end(wanted), r.oid & ~kSetMarker) != std::end(wanted)) out.push_back(r.oid);
  }
  return out;
}

std::string CurrentSsid() {
  // An SSID has at most 32 bytes and no terminator, so the length is capped and passed explicitly.
  const ULONG length = std::min<ULONG>(g_CurrentSsid.SsidLength, 32);
  return std::string(reinterpret_cast<const char*>(g_CurrentSsid.Ssid), length);
}

void StoreOpenProfile(const std::string& ssid) {
  HANDLE client = NULL;
  DWORD version = 0;
  ASSERT_EQ(WlanOpenHandle(2, NULL, &version, &client), ERROR_SUCCESS);
  const GUID guid = InterfaceGuid(client);
  const std::wstring profile = testsupport::OpenProfileXml(ssid);
  DWORD reason = 0;
  // EXPECT rather than ASSERT, so that the handle is still closed after a failure. TRUE allows
  // overwriting, so storing the same name twice replaces the profile.
  EXPECT_EQ(WlanSetProfile(client, &guid, 0, profile.c_str(), NULL, TRUE, NULL, &reason), ERROR_SUCCESS);
  WlanCloseHandle(client, NULL);
}

// False also when no client can be opened, not just when the profile is absent.
bool NativeProfileExists(const std::string& name) {
  HANDLE client = NULL;
  DWORD version = 0;
  if (WlanOpenHandle(2, NULL, &version, &client) != ERROR_SUCCESS) return false;
  const GUID guid = InterfaceGuid(client);
  // Widens byte by byte, which is right for ASCII names only.
  const std::wstring wide(name.begin(), name.end());
  LPWSTR xml = NULL;
  const bool found = WlanGetProfile(client, &guid, wide.c_str(), NULL, &xml, NULL, NULL) == ERROR_SUCCESS;
  if (xml != NULL) WlanFreeMemory(xml);
  WlanCloseHandle(client, NULL);
  return found;
}

}  // namespace wps_test
