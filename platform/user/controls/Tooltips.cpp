// tooltips_class32: registered so templates and the framework can create a tooltip window; it keeps its text
// and answers the dialog manager. Its own messages are not implemented yet.
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

namespace {

LRESULT CALLBACK TooltipsProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_GETDLGCODE: return 0;
    case WM_PAINT: return PaintThrough(hwnd);
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterTooltips() { RegisterBuiltIn("tooltips_class32", TooltipsProc, CS_DBLCLKS | CS_SAVEBITS, [](const Window&) { return true; }); }

}  // namespace plat::wm::controls
