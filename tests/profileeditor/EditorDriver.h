// The profile editor and the security editor in the running program, driven as the user
// drives them: the openers' preparation, then clicks, typing, choices from the drop-down
// menus and the boxes that answer them; and the profile file read back as the store keeps it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/ProgramHarness.h"

class CSkylet2007Dlg;
class CProfileEditorDlg;
class CSecurityEditorDlg;
class CPageSystemConfigDlg;
class CPageAuthEncryDlg;
class CPage8021XDlg;

namespace editor_test {

CSkylet2007Dlg* Main();
CProfileEditorDlg* Editor();
CSecurityEditorDlg* SecurityEditor();
CPageSystemConfigDlg* General();
CPageAuthEncryDlg* Security();
CPage8021XDlg* Eap();

// The default machine with 802.1X on (its adapter in the control mode that allows it).
nlohmann::json Machine();

// The openers of the profile editor as the user reaches them: Create New and Edit of the
// listed profile of that name on the Profile page (a profile stored since the page last
// looked is listed first); the security editor's preparation for a hidden network.
void OpenNew(testsupport::ProgramHarness& h);
void OpenEdit(testsupport::ProgramHarness& h, const std::string& name);
// The survey's own opener for the scanned network named ssid, taken as of the given kind.
void OpenFromScan(testsupport::ProgramHarness& h, const std::string& ssid, int securityKind,
                  const std::string& cipher);
// The network's row clicked on the Network page, then Add To Profile.
void AddToProfile(testsupport::ProgramHarness& h, const std::string& ssid);
void OpenSecurityEditor(testsupport::ProgramHarness& h, const std::string& ssid, int securityKind,
                        const std::string& cipher);

// User input.
void Type(testsupport::ProgramHarness& h, CWnd* page, int id, const std::string& text);
void SetComboText(testsupport::ProgramHarness& h, CWnd* page, int id, const std::string& text);
void Choose(testsupport::ProgramHarness& h, CWnd* page, int id, int item);
void Command(testsupport::ProgramHarness& h, CWnd* page, UINT id);
void Click(testsupport::ProgramHarness& h, CWnd* window);
void Click(testsupport::ProgramHarness& h, CWnd* page, int id);
void PressOk(testsupport::ProgramHarness& h, CWnd* pane);

// The box on screen (the program's message dialog or a system message box), answered with
// OK; nothing when none is shown.
std::optional<std::string> TakeMessage(testsupport::ProgramHarness& h);
// The hint beside an edit of the Security tab, when one is shown.
std::string HintOf(CWnd* page, int id);

// The profile file: the names of a section's keys in file order, and one value as the store
// reads it (secrets in clear through the store's own unprotect; raw when asked).
std::vector<std::pair<std::string, std::string>> SectionLines(const std::string& section);
std::vector<std::string> SectionKeys(const std::string& section);
std::string Value(const std::string& section, const std::string& key);
std::string RawValue(const std::string& section, const std::string& key);
bool SectionExists(const std::string& section);

}  // namespace editor_test
