// Runs a test body against the security tabs beside the real program on a machine of its own.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "controller/CoreGlobals.h"
#include "controls/CSmartEdit.h"
#include "res/resource.h"
#include "tests/securitytabs/TabsHost.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace tabstest {

using Body = std::function<void(testsupport::ProgramHarness&, TabsHost&)>;

// The program INI that turns the EAP-FAST enhancement on.
inline constexpr char kFastEnhancement[] = "[Advance]\r\nEAPFastEnhancement=1\r\n";

inline void WithTabs(const nlohmann::json& scenario, Editor editor, const Body& body,
                     const std::string& programIni = "") {
  testsupport::RunInFreshProcess([&] {
    testsupport::ProgramHarness h(scenario);
    if (!programIni.empty()) h.WriteFile(testsupport::ProgramHarness::ProgramIniPath(), programIni);
    h.Start("-s");
    ASSERT_TRUE(h.Running());
    g_b8021xEnabled = 1;
    g_nOsVersionCode = 11;
    TabsHost tabs(h, editor);
    tabs.Open();
    body(h, tabs);
    tabs.Close();
    h.Stop();
  });
}

inline void WithTabs(Editor editor, const Body& body, const std::string& programIni = "") {
  WithTabs(testsupport::DefaultScenario(), editor, body, programIni);
}

// The profile editor's Create New: both tabs reset, the Security tab shown.
inline void CreateNew(TabsHost& tabs, int networkType = 1) {
  tabs.Run([&tabs, networkType] {
    tabs.general->NetworkType = networkType;
    tabs.security->InProfileEditor = 1;
    tabs.security->ResetToDefaults();
    tabs.eap->ResetToDefaults();
  });
  tabs.Click(tabs.securityButton->GetSafeHwnd());
}

// A stored 802.1X setting of that method and inner methods.
inline _PROFILE_SECURITY_DATA Record(DWORD method, DWORD peapInner = 26, DWORD fastInner = 26) {
  _PROFILE_SECURITY_DATA r;
  r.Eap.EapMethod = method;
  r.Eap.PeapInner = peapInner;
  r.Eap.FastInner = fastInner;
  return r;
}

// Create New, WPA on the Security tab (which opens the 8021X tab), a stored 802.1X setting
// loaded into the tab, and the tab shown.
inline void OpenWithRecord(TabsHost& tabs, const _PROFILE_SECURITY_DATA& record) {
  CreateNew(tabs);
  tabs.OpenMenu(tabs.security, IDC_AE_AUTH);
  ASSERT_TRUE(tabs.Choose(ID_AUTH_WPA));
  tabs.Run([&tabs, &record] { tabs.eap->LoadFromProfile(record); });
  tabs.Click(tabs.eapButton->GetSafeHwnd());
}

// The 802.1X tab's checks refuse the entries with that message (answered here).
inline void ExpectRefusal(TabsHost& tabs, const std::string& message) {
  BOOL valid = TRUE;
  tabs.Run([&] { valid = tabs.eap->ValidateSettings(); });
  EXPECT_EQ(tabs.MessageText(), message);
  tabs.AnswerMessageBox();
  EXPECT_FALSE(valid);
}

// The state of a menu item in the open menu.
inline bool Greyed(HMENU menu, UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }

// The hint an edit shows, empty when its hint window is hidden.
inline std::string HintOf(CWnd* dialog, int id) {
  auto* edit = dynamic_cast<CSmartEdit*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->GetSafeHwnd(), id)));
  if (edit == nullptr || edit->GetInfoWnd() == nullptr || !::IsWindowVisible(edit->GetInfoWnd()->GetSafeHwnd())) {
    return {};
  }
  std::string text = edit->GetInfoWnd()->GetText().GetString();
  // The hint window pads its text with a blank on each side.
  if (text.size() >= 2) text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace tabstest
