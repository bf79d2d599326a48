/*
 * Carries a test's function to the window's own thread by a posted message, with the pointer in a
 * global that is valid only while Post waits.
 */
#include "tests/support/RunOnUi.h"

namespace testsupport {
namespace {

constexpr UINT kRunOnUi = WM_APP + 0x3A1;
WNDPROC g_controllerProc = NULL;
HWND g_subclassed = NULL;
const std::function<void()>* g_uiWork = NULL;

LRESULT CALLBACK RunOnUiProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunOnUi && g_uiWork) {
    (*g_uiWork)();
    return 0;
  }
  return CallWindowProcA(g_controllerProc, hwnd, message, wParam, lParam);
}

}  // namespace

void RunOnUi(ProgramHarness& h, const std::function<void()>& work) {
  HWND controller = h.Controller();
  // Subclassing the same window again would save RunOnUiProc as its own predecessor, and the next
  // ordinary message would recurse without end.
  if (g_subclassed != controller) {
    g_controllerProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(controller, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RunOnUiProc)));
    g_subclassed = controller;
  }
  g_uiWork = &work;
  h.Post(controller, kRunOnUi);
  g_uiWork = NULL;
}

}  // namespace testsupport
