// SysListView32: registered so templates and the framework can create a list view; it keeps its text
// and answers the dialog manager. Its own messages are not implemented yet.
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

LRESULT CALLBACK ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterListView() { RegisterBuiltIn("SysListView32", ListViewProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
