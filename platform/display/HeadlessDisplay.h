// The display without a screen: every top-level window is an image composed from the model
// (its frame, its client surface and its children). With a screenshot folder, each time a
// top-level window is shown a PNG of it is written there once settleMs of machine time have
// passed (virtual time in tests, real time in the program); the picture is taken on the
// thread that created the display, from its message loop, after the window's pending paints.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "platform/display/DisplayAgent.h"
#include "sim/core/Clock.h"

namespace plat::display {

struct HeadlessOptions {
  std::string screenshotFolder;  // empty: no automatic screenshots
  sim::Millis settleMs = 500;
};

class HeadlessDisplay : public Display {
 public:
  // Create and destroy it on the thread whose loop takes the screenshots (the program's).
  explicit HeadlessDisplay(HeadlessOptions options = {});
  ~HeadlessDisplay() override;
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  void windowDestroyed(HWND hwnd) override;
  void windowShown(HWND hwnd, bool visible) override;
  void windowMoved(HWND hwnd, const RECT& windowRect) override;
  void windowInvalidated(HWND hwnd, const RECT& clientRect) override;
  void windowTextChanged(HWND hwnd) override;

  // The top-level window as it looks now, its pending paints run first (call it on the
  // window's thread). Empty for anything but a top-level window.
  RgbaImage image(HWND hwnd) const;
  // How many changes (show, move, invalidation of it or a child, caption) the window saw.
  std::uint64_t revision(HWND hwnd) const;
  // The shown top-level windows, in the order they were first shown.
  std::vector<HWND> shownWindows() const;
  // The files written automatically so far, oldest first.
  std::vector<std::string> screenshots() const;

 private:
  struct State;
  void bump(HWND root);
  std::shared_ptr<State> state_;
  DisplayAgent agent_;
};

}  // namespace plat::display
