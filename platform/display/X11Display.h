// The display on an X server (a desktop, or Xvfb): one X window per visible top-level model
// window, painted from the model's composed image; pointer and keys on them go into the model
// as its input; the notification icons go to the desktop's system tray.
//
// Threads: the model tells the display of changes on its own threads; those only queue work.
// Images are composed by a DisplayAgent on the thread that opened the display (after the
// window's pending paints). One thread of the display's own owns the X connection: it makes
// the X windows, puts the images on them and turns X events into the model's input. It never
// calls into a window (it only posts), so it is not one of the machine's threads; a move made
// on the X side reaches the model through the agent too.
#pragma once

#include <memory>
#include <string>

#include "platform/shell/ShellSeams.h"
#include "platform/user/UserSeams.h"

namespace plat::display {

class X11Display : public plat::Display, public plat::TrayDisplay {
 public:
  // Connects to the X server named (empty: $DISPLAY); null when it cannot be opened. Open
  // and destroy it on the program's UI thread. refreshMs > 0 composes every shown window
  // again at that interval of real time (for drawing done outside WM_PAINT); 0 only on change.
  static std::unique_ptr<X11Display> open(const std::string& name = {}, int refreshMs = 0);
  // The hook of plat::OnFirstWindowMapped: run once per process, by the first display that
  // maps a window.
  static void setFirstMapHook(void (*hook)());
  ~X11Display() override;
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  int screenWidth() const;
  int screenHeight() const;

  // plat::Display
  void windowDestroyed(HWND hwnd) override;
  void windowShown(HWND hwnd, bool visible) override;
  void windowMoved(HWND hwnd, const RECT& windowRect) override;
  void windowInvalidated(HWND hwnd, const RECT& clientRect) override;
  void inputTaken(bool moreWaiting) override;
  void windowTextChanged(HWND hwnd) override;
  void cursorChanged(HCURSOR cursor) override;
  void windowActivated(HWND hwnd) override;
  // plat::TrayDisplay
  void iconAdded(const TrayIconInfo& icon) override;
  void iconChanged(const TrayIconInfo& icon) override;
  void iconRemoved(HWND hwnd, UINT id) override;
  void trayRestarted() override;

  // Returns once every change handed to the display's thread so far is on the X server and
  // every event the server had for us by then went into the model. Images the agent has not
  // composed yet are not waited for (the caller's loop composes them). Not from the display's
  // own thread.
  void sync();
  // The X window showing hwnd (0 when none), and the one showing a tray icon.
  unsigned long windowFor(HWND hwnd) const;
  struct TrayPlacement {
    unsigned long window = 0;
    bool docked = false;  // in the desktop's tray, else a window of its own
  };
  TrayPlacement trayPlacement(HWND hwnd, UINT id) const;
  // The window showing a tray icon's tip while the pointer rests on the icon, else 0.
  unsigned long trayTip() const;

 private:
  struct Impl;
  explicit X11Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat::display
