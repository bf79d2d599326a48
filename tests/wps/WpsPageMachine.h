// The running program's WPS page on the default machine, seen from a test: the page and the
// drawer's credential pane, clicks and choices as the user makes them, the driver's log of
// the page's start requests and the Native Wifi profiles of the interface.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "advanced/CPageWPSDlg.h"
#include "advanced/CPageWPSProfile.h"
#include "sim/core/Clock.h"
#include "tests/support/ProgramHarness.h"

namespace wps_test {

CPageWPSDlg* Page();
CPageWPSProfile* Pane();

// Starts the program on the default machine with the main window open and the WPS page
// shown, once its first scan has filled the access-point list.
void StartOnWpsPage(testsupport::ProgramHarness& h);

void Click(testsupport::ProgramHarness& h, CWnd* dialog, int id);
void ChooseComboItem(testsupport::ProgramHarness& h, CWnd* dialog, int id, int item);
void TypeText(testsupport::ProgramHarness& h, CWnd* dialog, int id, const std::string& text);
// Focuses the access-point row of this SSID (fails the test when there is none).
void FocusApRow(testsupport::ProgramHarness& h, const std::string& ssid);

// The page's PIN as the user reads it in its edit.
std::string PinText(testsupport::ProgramHarness& h);
std::string StatusText(testsupport::ProgramHarness& h);
bool PageTimerArmed(UINT_PTR id);

// The WPS sets the driver received after tick, by OID (set marker included), in order.
std::vector<ULONG> WpsSetsAfter(sim::Millis tick);

// The SSID the adapter is associated with now ("" when none).
std::string CurrentSsid();

// Native Wifi profiles of the adapter's interface, seen by a client of the test's own.
void StoreOpenProfile(const std::string& ssid);
bool NativeProfileExists(const std::string& name);

}  // namespace wps_test
