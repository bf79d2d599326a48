// Runs a file-open dialog modal on a UI thread of its own that counts for the clock, so the
// machine goes idle only once the dialog waits for input; the test drives it from outside
// through the harness (the test's own thread never owns a message queue).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tests/support/ProgramHarness.h"

namespace comdlgtest {

class ModalOpenDialog {
 public:
  // run is the call that shows the dialog (GetOpenFileNameA or CFileDialog::DoModal); it
  // runs on the UI thread, and so does done with its answer once the dialog is gone.
  ModalOpenDialog(testsupport::ProgramHarness& h, std::function<BOOL()> run,
                  const char* caption = "Open");
  ~ModalOpenDialog();

  HWND dialog() const { return dialog_; }
  HWND item(int id) const { return GetDlgItem(dialog_, id); }

  // What the list shows, top to bottom.
  std::vector<std::string> ListItems();
  std::string Text(int id) { return h_.DlgItemText(dialog_, id); }
  void SetName(const std::string& text);
  // Selects the list's entry with this text and tells the dialog, as a click does.
  void Select(const std::string& name);
  void DoubleClick(const std::string& name);
  void Command(int id, int code = 0);
  void ChooseType(int zeroBased);

  // Waits for the dialog to end; its answer and CommDlgExtendedError() on its thread.
  BOOL Finish();
  DWORD error() const { return error_; }

 private:
  int IndexOf(const std::string& name);

  testsupport::ProgramHarness& h_;
  bool finished_ = false;
  HWND dialog_ = nullptr;
  BOOL answer_ = FALSE;
  DWORD error_ = 0;
};

}  // namespace comdlgtest
