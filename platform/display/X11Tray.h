// The notification area on X: each icon docks into the desktop's system tray (the freedesktop
// system tray protocol) when a tray manager owns _NET_SYSTEM_TRAY_S<screen>; without one it is
// a small window of its own near the bottom right of the screen. Clicks reach the icon's
// window as the shell's callback message. Used on the X event thread only.
#pragma once

#include <chrono>
#include <optional>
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

  // Adds the icon, or updates it when it is there already; an update that changes neither
  // the picture nor the tip touches nothing on the server. tipImage: the tip as it shows
  // when the pointer rests on the icon, given when the tip's text changed (or is new).
  void show(const TrayIconInfo& info, const RgbaImage& icon, const std::optional<RgbaImage>& tipImage);
  void remove(HWND hwnd, UINT id);
  void removeAll();
  // The connection is gone: the tray's windows go with it, and nothing more is asked of it.
  void forget();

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

  // The pointer resting on an icon shows its tip after a while of real time: how long until
  // then (-1: nothing waits), and showing it once due.
  int msUntilTip() const;
  void showDueTip();
  // The tip window while it shows, else 0.
  ::Window shownTip() const { return tipShown_ ? tipWindow_ : 0; }

 private:
  struct Slot {
    HWND hwnd = nullptr;
    UINT id = 0;
    ::Window window = 0;
    bool docked = false;
    RgbaImage icon;
    std::string tip;
    RgbaImage tipImage;
    int width = 0;
    int height = 0;
    int askedSide = 0;  // the square our size hints ask the tray for
    Time lastPress = 0;
    unsigned lastButton = 0;
  };
  Slot* find(HWND hwnd, UINT id);
  Slot* findWindow(::Window window);
  void place(Slot& slot);
  void askSize(Slot& slot, int side);
  void unplace(Slot& slot);
  void setNames(const Slot& slot);
  void draw(const Slot& slot);
  void click(Slot& slot, const XButtonEvent& button);
  void pointerAt(int rootX, int rootY);
  void restAt(const Slot& slot, int rootX, int rootY);
  void hideTip();
  void drawTip(const Slot& slot);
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
  // The tip: the icon the pointer rests on, since when and where, and the tip's window.
  ::Window hoverWindow_ = 0;
  std::chrono::steady_clock::time_point hoverSince_{};
  int hoverX_ = 0;
  int hoverY_ = 0;
  ::Window tipWindow_ = 0;
  bool tipShown_ = false;
};

}  // namespace plat::display
