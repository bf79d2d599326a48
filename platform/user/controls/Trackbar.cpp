// msctls_trackbar32: registered so templates and the framework can create a trackbar; it keeps its text
// and answers the dialog manager. Its own messages are not implemented yet.
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterTrackbar() { RegisterBuiltIn("msctls_trackbar32", TrackbarProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace plat::wm::controls
