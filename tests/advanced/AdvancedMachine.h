// The running program's Advanced page as a test drives it: the page opened from the bar,
// choices made in its combos as the user's pick makes them, clicks, and what the machine saw
// (registry values in the order they were created, the driver's sets with their data).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "advanced/CPageAdvanceDlg.h"
#include "platform/Platform.h"
#include "sim/driver/RequestLog.h"
#include "tests/support/ProgramHarness.h"

namespace advanced_test {

CPageAdvanceDlg* Page();
HWND PageWnd();
// Clicks the bar's Advanced button; the page shows.
void OpenAdvancedPage(testsupport::ProgramHarness& h);
// Selects the item with exactly this text and tells the page, as a pick in the list does.
bool Pick(testsupport::ProgramHarness& h, int comboId, const std::string& text);
std::vector<std::string> Items(testsupport::ProgramHarness& h, int comboId);
void Click(testsupport::ProgramHarness& h, int id);
bool Checked(testsupport::ProgramHarness& h, int id);
bool Visible(int id);

// The scenario's world with an adapter interface that has no 5 GHz PHY.
void WithoutABand(nlohmann::json& scenario);

// Registry values under HKEY_LOCAL_MACHINE.
std::optional<DWORD> DwordValue(const char* path, const char* name);
// The names of a key's values in the order they were created.
std::vector<std::string> ValueNames(const char* path);
void DeleteValues(const char* path, const std::vector<std::string>& names);
void WriteDword(const char* path, const char* name, DWORD value);

// The driver's sets since the log was last cleared, in order.
std::vector<sim::RequestRecord> Sets();
void ClearLog();

}  // namespace advanced_test
