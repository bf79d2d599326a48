// A registered window class.
#pragma once

#include <functional>
#include <string>

#include "platform/user/WinUser.h"

namespace plat::wm {

class Window;

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  int windowCount = 0;  // live windows of the class (UnregisterClass refuses while > 0)
  bool builtIn = false;
  // Mouse input passes through windows for which this holds (statics without SS_NOTIFY,
  // group boxes), as their WM_NCHITTEST answers HTTRANSPARENT.
  std::function<bool(const Window&)> hitTransparent;
};

}  // namespace plat::wm
