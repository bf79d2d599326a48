// The notification area on X: each icon docks into the desktop's system tray (the freedesktop
// system tray protocol) when a tray manager owns _NET_SYSTEM_TRAY_S<screen>; without one it is
// a small window of its own near the bottom right of the screen. Clicks reach the icon's
// window as the shell's callback message. Used on the X event thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/ShellSeams.h"
#include "platform/display/X11Canvas.h"

namespace plat::display {

class X11Tray {
 public:
  X11Tray(const X11Canvas& canvas, int screen, int screenWidth, int screenHeight);
  ~X11Tray();
  X11Tray(const X11Tray&) = delete;
  X11Tray& operator=(const X11Tray&) = delete;

  // Adds the icon, or updates it when it is there already.
  void show(const TrayIconInfo& info, const RgbaImage& icon);
  void remove(HWND hwnd, UINT id);
  void removeAll();

  bool owns(::Window window) const;
  // Events of the tray's own windows, and the root window's (a tray manager arriving).
  void handle(const XEvent& event);

  struct Placement {
    ::Window window = 0;
    bool docked = false;
  };
  Placement placement(HWND hwnd, UINT id) const;
  struct Placed {
    HWND hwnd;
    UINT id;
    Placement placement;
  };
  std::vector<Placed> placements() const;
  // The tray manager now, 0 when the desktop has none.
  ::Window manager() const;

 private:
  struct Slot {
    HWND hwnd = nullptr;
    UINT id = 0;
    ::Window window = 0;
    bool docked = false;
    RgbaImage icon;
    std::string tip;
    int width = 0;
    int height = 0;
    Time lastPress = 0;
    unsigned lastButton = 0;
  };
  Slot* find(HWND hwnd, UINT id);
  Slot* findWindow(::Window window);
  void place(Slot& slot);
  void unplace(Slot& slot);
  void setNames(const Slot& slot);
  void draw(const Slot& slot);
  void click(Slot& slot, const XButtonEvent& button);
  void watchManager();
  void replaceAll();

  const X11Canvas& canvas_;
  ::Display* dpy_;
  int screen_;
  int screenWidth_;
  int screenHeight_;
  ::Window root_;
  Atom selection_, opcode_, xembedInfo_, manager_, netWmName_, utf8_;
  ::Window watchedManager_ = 0;
  std::vector<Slot> slots_;
};

}  // namespace plat::display
