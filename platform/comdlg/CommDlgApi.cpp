// The common dialog library's entry points: the structure is checked here, the dialog does
// the rest.
#include "platform/comdlg/CommDlg.h"
#include "platform/comdlg/FileOpenDialog.h"

namespace {

// The platform keeps the extended error per thread, as each dialog runs on its caller's.
thread_local DWORD t_lastError = 0;

BOOL Fail(DWORD error) {
  t_lastError = error;
  return FALSE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
  if (!lpofn) return Fail(CDERR_INITIALIZATION);
  if (lpofn->lStructSize != sizeof(OPENFILENAMEA) && lpofn->lStructSize != OPENFILENAME_SIZE_VERSION_400) {
    return Fail(CDERR_STRUCTSIZE);
  }
  if ((lpofn->Flags & OFN_ENABLEHOOK) && !lpofn->lpfnHook) return Fail(CDERR_NOHOOK);
  // Hooks and custom templates would run the caller's code inside a dialog of ours that
  // does not call it: better refused than silently ignored.
  if (lpofn->Flags & (OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE)) {
    return Fail(CDERR_DIALOGFAILURE);
  }
  if (!lpofn->lpstrFile || lpofn->nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
  comdlg::FileOpenDialog dialog(*lpofn);
  const BOOL chosen = dialog.Run();
  t_lastError = chosen ? 0 : dialog.error();
  return chosen;
}

DWORD CommDlgExtendedError() { return t_lastError; }
