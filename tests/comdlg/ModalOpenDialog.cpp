/*
 * Drives a modal dialog from outside its message loop. The constructor starts the blocking call on
 * the harness's UI thread and finds the window by its caption; the other methods then work on that
 * window with sent and posted messages. Finish joins the thread, and the answer and error code
 * stored there are complete only after that join.
 */
#include "tests/comdlg/ModalOpenDialog.h"

#include <gtest/gtest.h>

#include "platform/comdlg/FileDialogIds.h"
#include "platform/user/UserSeams.h"
#include "sim/core/Clock.h"

namespace comdlgtest {

ModalOpenDialog::ModalOpenDialog(testsupport::ProgramHarness& h, std::function<BOOL()> run,
                                 const char* caption)
    : h_(h) {
  h_.StartUiThread([this, run] {
    answer_ = run();
    // The code is kept per thread, so it is read here, on the thread that made the call.
    error_ = CommDlgExtendedError();
  });
  dialog_ = FindWindowA(NULL, caption);
}

ModalOpenDialog::~ModalOpenDialog() {
  if (!finished_) {
    // A test that stopped half-way still closes the dialog so its thread can end.
    if (IsWindow(dialog_)) h_.Post(dialog_, WM_COMMAND, IDCANCEL, 0);
    h_.JoinUiThread();
  }
}

std::vector<std::string> ModalOpenDialog::ListItems() {
  std::vector<std::string> out;
  HWND list = item(comdlg::kListId);
  const LRESULT count = h_.Send(list, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = h_.Send(list, LB_GETTEXTLEN, i, 0);
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes: a 4-character entry needs 5
    // bytes here and is cut back to 4 below.
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    h_.Send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    out.push_back(text);
  }
  return out;
}

void ModalOpenDialog::SetName(const std::string& text) {
  h_.Send(item(comdlg::kFileNameId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int ModalOpenDialog::IndexOf(const std::string& name) {
  const std::vector<std::string> items = ListItems();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == name) return static_cast<int>(i);
  }
  ADD_FAILURE() << name << " is not listed";
  return -1;
}

void ModalOpenDialog::Select(const std::string& name) {
  // LB_SETCURSEL sends no LBN_SELCHANGE of its own, hence the Command after it. An unlisted name
  // gives -1, which clears the selection.
  h_.Send(item(comdlg::kListId), LB_SETCURSEL, IndexOf(name), 0);
  Command(comdlg::kListId, LBN_SELCHANGE);
}

void ModalOpenDialog::DoubleClick(const std::string& name) {
  Select(name);
  Command(comdlg::kListId, LBN_DBLCLK);
}

void ModalOpenDialog::Command(int id, int code) {
  // Posted, not sent, so the test goes on even when the command ends the dialog or opens another
  // modal loop.
  h_.Post(dialog_, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(item(id)));
}

void ModalOpenDialog::ChooseType(int zeroBased) {
  h_.Send(item(comdlg::kTypeComboId), CB_SETCURSEL, zeroBased, 0);
  Command(comdlg::kTypeComboId, CBN_SELCHANGE);
}

BOOL ModalOpenDialog::Finish() {
  h_.JoinUiThread();
  finished_ = true;
  return answer_;
}

}  // namespace comdlgtest
