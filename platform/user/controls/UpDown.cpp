// msctls_updown32: registered so templates and the framework can create an up-down control; it keeps its text
// and answers the dialog manager. Its own messages are not implemented yet.
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

LRESULT CALLBACK UpDownProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return 0;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterUpDown() { RegisterBuiltIn("msctls_updown32", UpDownProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
