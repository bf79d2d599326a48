// The desktop a user has on a test's private X server: a window manager (openbox) and a
// system tray (trayer) docked at the bottom right, each waited for until it serves.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "tests/support/DesktopProgram.h"

namespace testsupport {

// Starts both on display; false when either is not installed or did not get ready.
// trayLook: further trayer options (its colours, say).
inline bool StartDesktop(DesktopProgram& wm, DesktopProgram& tray, const std::string& display,
                         const std::vector<std::string>& trayLook = {}) {
  ::Display* probe = XOpenDisplay(display.c_str());
  if (!probe) return false;
  const Atom check = XInternAtom(probe, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom trayOwner = XInternAtom(probe, "_NET_SYSTEM_TRAY_S0", False);
  bool ready = wm.start("/usr/bin/openbox", {"--sm-disable"}, display, [&] {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(probe, DefaultRootWindow(probe), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return found;
  });
  std::vector<std::string> args = {"--edge", "bottom", "--align", "right", "--widthtype", "request",
                                   "--height", "28", "--SetDockType", "true"};
  args.insert(args.end(), trayLook.begin(), trayLook.end());
  ready = ready && tray.start("/usr/bin/trayer", args, display, [&] { return XGetSelectionOwner(probe, trayOwner) != 0; });
  XCloseDisplay(probe);
  return ready;
}

}  // namespace testsupport
