#include "platform/user/ClassRegistry.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

void RegisterBuiltIn(const char* name, WNDPROC proc, UINT style,
                     std::function<bool(const Window&)> hitTransparent, int wndExtra) {
  WindowClass cls;
  cls.name = name;
  cls.proc = proc;
  cls.style = style | CS_GLOBALCLASS;
  cls.wndExtra = wndExtra;
  cls.cursor = LoadCursorA(nullptr, IDC_ARROW);
  cls.builtIn = true;
  cls.hitTransparent = std::move(hitTransparent);
  ClassRegistry::get().add(std::move(cls));
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(control)), code),
               reinterpret_cast<LPARAM>(control));
}

LRESULT PaintThrough(HWND hwnd) {
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

}  // namespace plat::wm::controls
