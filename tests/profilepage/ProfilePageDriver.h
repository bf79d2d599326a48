// Drives the Profile page of the running program as the user does: profiles stored in the
// adapter's file, the main window opened from the tray, rows clicked, buttons pressed, the
// program's message dialog answered; and reads what the page and the files hold.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "mainwnd/CSkylet2007Dlg.h"
#include "platform/kits/QuickListCell.h"
#include "profiles/CPageProfileDlg.h"
#include "tests/support/ProgramHarness.h"

namespace profilepage_test {

using Keys = std::vector<std::pair<std::string, std::string>>;

// The keys of a profile of three networks of the default machine.
extern const Keys kHome;   // Lindqvist-Home, WPA2-PSK with its passphrase
extern const Keys kCafe;   // Bramble Cafe, open
extern const Keys kAdhoc;  // LAN-Party, an open ad hoc cell

CSkylet2007Dlg* Main();
CPageProfileDlg* Page();

// A profile section of "_prof" (secrets stored protected); an empty activeTime writes none.
void WriteProfile(const std::string& name, const Keys& keys, const std::string& activeTime);
void WriteKeys(const std::string& name, const Keys& keys);
// "_sta" "Config" and "_prof" values as stored (the SSID decoded).
std::string StationKey(const char* key);
std::string ProfileKey(const std::string& name, const char* key);

// Opens the main window from the tray: the Profile page is made, and lists the profiles.
void OpenWindow(testsupport::ProgramHarness& h);

std::vector<std::string> Names();
int Row(const std::string& name);
std::vector<std::string> Details();
QuickListCell Cell(testsupport::ProgramHarness& h, int item, int column);

// A click on the list's row, as the pointer makes it.
void SelectAndClickList(testsupport::ProgramHarness& h, int row);
void Click(testsupport::ProgramHarness& h, CWnd* parent, int id);
void SelectAndClick(testsupport::ProgramHarness& h, int row, int id);
// Activates the row of that name with the page's Activate, then lets the connect run.
void ActivateAndWait(testsupport::ProgramHarness& h, const std::string& name, sim::Millis ms);
// Presses the button, which answers with the program's message dialog; closes it with OK and
// returns its text.
std::string ClickAndAnswerMessage(testsupport::ProgramHarness& h, int id);

// The service holds a profile of that name.
bool ServiceHasProfile(const std::string& name);

}  // namespace profilepage_test
