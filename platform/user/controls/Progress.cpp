// msctls_progress32: registered so templates and the framework can create a progress bar; it keeps its text
// and answers the dialog manager. Its own messages are not implemented yet.
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

LRESULT CALLBACK ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return 0;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterProgress() { RegisterBuiltIn("msctls_progress32", ProgressProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
