// The pictures of the tour: at each step the part of the desktop the user looks at (the
// program's shown windows and the notification area in the corner), written with a one-line
// caption into the build folder. Headless, the desktop is composed from the model (the task
// bar drawn as the platform leaves room for it, with the program's icon); on an X server the
// pixels are read back from the server, where a window manager and a tray may run.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/display/X11Display.h"
#include "platform/gdi/Screenshot.h"
#include "tests/support/ProgramHarness.h"

struct _XDisplay;

namespace tour {

class TourCamera {
 public:
  // An empty server name: headless. folder is made (and the tour's old pictures removed).
  TourCamera(std::string server, std::string folder);
  ~TourCamera();
  TourCamera(const TourCamera&) = delete;
  TourCamera& operator=(const TourCamera&) = delete;

  bool onServer() const { return !server_.empty(); }
  // The display and tray the program runs with, opened and closed on its UI thread.
  void openOnUiThread();
  void closeOnUiThread();

  // The picture of this step as <folder>/<NN>-<name>.png, and its line in the index.
  // Returns the picture (empty when it could not be taken).
  plat::RgbaImage shoot(testsupport::ProgramHarness& h, const std::string& name, const std::string& caption);

  // The tray icon's rectangle on the screen now (empty when it is not shown).
  RECT trayOnScreen() const;

 private:
  plat::RgbaImage composeHeadless(RECT area);
  plat::RgbaImage grabServer(RECT area);
  void writeIndex() const;

  std::string server_;
  std::string folder_;
  std::unique_ptr<plat::display::X11Display> display_;
  _XDisplay* x_ = nullptr;
  int step_ = 0;
  std::vector<std::pair<std::string, std::string>> index_;
};

}  // namespace tour
