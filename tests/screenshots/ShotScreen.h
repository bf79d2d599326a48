// Where a dialog under test is shown: the headless model, or a real X server read back through
// a connection of the test's own. The display is opened and closed on the UI thread it serves.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "platform/Platform.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/Screenshot.h"
#include "tests/support/ProgramHarness.h"

struct _XDisplay;  // Xlib's connection, kept out of this header (its macros clash)

namespace shots {

// The control's rectangle in the dialog window's own coordinates.
RECT ItemRect(HWND dialog, int id);

class ShotScreen {
 public:
  // An empty server name: headless.
  explicit ShotScreen(std::string server);
  ~ShotScreen();
  ShotScreen(const ShotScreen&) = delete;
  ShotScreen& operator=(const ShotScreen&) = delete;

  bool onServer() const { return !server_.empty(); }
  // The screenshot's file name: the X server's pictures carry "_x11".
  std::string fileName(const std::string& base) const { return onServer() ? base + "_x11" : base; }

  void openOnUiThread();
  void closeOnUiThread();

  // The dialog as it is seen: the model's picture, or what the server shows once every change
  // reached it. On the server the controls named must look as the model paints them.
  plat::RgbaImage capture(testsupport::ProgramHarness& h, HWND dialog, std::initializer_list<int> controls);
  // Once every change reached the server: what it shows of the window, and the window
  // composed whole from the model at that moment. Empty images headless.
  struct Seen {
    plat::RgbaImage server;
    plat::RgbaImage model;
  };
  Seen settled(testsupport::ProgramHarness& h, HWND window);

 private:
  // Every change on the server and every paint it brought done; false without a connection
  // of our own to read the server back.
  bool settleOnServer(testsupport::ProgramHarness& h);
  std::string server_;
  std::unique_ptr<plat::display::X11Display> display_;
  _XDisplay* x_ = nullptr;
};

}  // namespace shots
