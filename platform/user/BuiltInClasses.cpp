// The classes every process has: the dialog class and the standard controls.
#include <mutex>

#include "platform/user/ClassRegistry.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm {

// The first caller registers everything, and a thread arriving meanwhile waits until the whole set
// is in. Nothing run inside the lambda may call this function again, because re-entering call_once
// on the same flag deadlocks.
void EnsureBuiltInClasses() {
  static std::once_flag once;
  std::call_once(once, [] {
    WindowClass dialog;
    dialog.name = "#32770";
    dialog.proc = DefDlgProcA;
    dialog.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
    dialog.wndExtra = DLGWINDOWEXTRA;
    dialog.cursor = LoadCursorA(nullptr, IDC_ARROW);
    // This flag is what makes UnregisterClassA refuse the class with ERROR_ACCESS_DENIED.
    dialog.builtIn = true;
    ClassRegistry::get().add(std::move(dialog));
    controls::RegisterButton();
    controls::RegisterStatic();
    controls::RegisterEdit();
    controls::RegisterComboBox();
    controls::RegisterListBox();
    controls::RegisterScrollBar();
    controls::RegisterListView();
    controls::RegisterTrackbar();
    controls::RegisterProgress();
    controls::RegisterUpDown();
    controls::RegisterTooltips();
  });
}

}  // namespace plat::wm
