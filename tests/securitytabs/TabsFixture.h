// Runs a test body against the security tabs beside the real program on a machine of its own.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "controller/CoreGlobals.h"
#include "controls/CSmartEdit.h"
#include "tests/securitytabs/TabsHost.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Scenarios.h"

namespace tabstest {

using Body = std::function<void(testsupport::ProgramHarness&, TabsHost&)>;

inline void WithTabs(const nlohmann::json& scenario, Editor editor, const Body& body) {
  testsupport::RunInFreshProcess([&] {
    testsupport::ProgramHarness h(scenario);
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

inline void WithTabs(Editor editor, const Body& body) { WithTabs(testsupport::DefaultScenario(), editor, body); }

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
