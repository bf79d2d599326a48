// The security tabs as an editor holds them, on a UI thread of their own beside the running
// program: a window with a page host, the editor's tab buttons (General Config only for the
// profile editor) and the tabs. Tests drive them from outside with the harness's Post and
// read back what the user would see.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "controls/CShadeButtonST.h"
#include "mainwnd/CTabDialog.h"
#include "platform/Platform.h"
#include "profiles/CPage8021XDlg.h"
#include "profiles/CPageAuthEncryDlg.h"
#include "profiles/CPageSystemConfigDlg.h"
#include "tests/support/ProgramHarness.h"

namespace tabstest {

enum class Editor { Profile, Security };

class TabsHost {
 public:
  TabsHost(testsupport::ProgramHarness& h, Editor editor);
  ~TabsHost();

  // Starts the UI thread, builds the editor and returns once it waits for input.
  void Open();
  // Ends the UI thread (the tabs are destroyed there).
  void Close();

  // Runs work on the tabs' thread (as an opener or the editor would) and waits until the
  // machine is idle again; work may open a modal box, which is then still open.
  void Run(std::function<void()> work);
  // Clicks a button (a tab button, a check box, a radio button) and waits.
  void Click(HWND button);
  void Click(CWnd* dialog, int id) { Click(::GetDlgItem(dialog->GetSafeHwnd(), id)); }
  // Opens the drop-down menu of a button; the menu is open when this returns.
  HMENU OpenMenu(CWnd* dialog, int id);
  // Chooses an item of the open menu and waits.
  bool Choose(UINT command);
  // Replaces an edit's text as typing it would: select all, then one WM_CHAR per character.
  void Type(CWnd* dialog, int id, const std::string& text);
  std::string Text(CWnd* dialog, int id);
  // The rows of a combo box, and the column text of one (asked from the tabs' thread).
  int Rows(CWnd* dialog, int id);
  std::string RowText(CWnd* dialog, int id, int row, int column = 0);
  int Selected(CWnd* dialog, int id);
  bool Enabled(CWnd* dialog, int id);
  bool Visible(CWnd* dialog, int id);
  // The message box the tabs opened (the program's own dialog), or NULL; its text; OK on it.
  HWND MessageBoxWindow();
  std::string MessageText();
  void AnswerMessageBox();

  HWND Frame() const { return frame_->GetSafeHwnd(); }
  CTabDialog* host = nullptr;
  CPageSystemConfigDlg* general = nullptr;
  CPageAuthEncryDlg* security = nullptr;
  CPage8021XDlg* eap = nullptr;
  CShadeButtonST* generalButton = nullptr;
  CShadeButtonST* securityButton = nullptr;
  CShadeButtonST* eapButton = nullptr;

 private:
  void Build();
  void TearDown();

  testsupport::ProgramHarness& h_;
  Editor editor_;
  std::unique_ptr<CWnd> frame_;
  CFont font_;
  bool open_ = false;
};

}  // namespace tabstest
