/*
 * Takes pictures of a window either from the model alone or, with a display open, from the X
 * server too. The display is opened and closed by the two UI thread methods, and captures belong
 * between them. A server picture is read only after the program and the display have settled,
 * through a second connection that lasts until the destructor.
 */
#include <gtest/gtest.h>

#include "tests/screenshots/ShotScreen.h"

#include <thread>

#include <X11/Xlib.h>

#include "platform/user/UserSeams.h"
#include "tests/screenshots/ServerScreen.h"

namespace shots {

namespace {

// Captured from a short-lived thread, so the test's thread never owns a message queue.
plat::RgbaImage CaptureApart(HWND hwnd) {
  plat::RgbaImage shot;
  std::thread capturer([&] { shot = plat::CaptureWindow(hwnd); });
  capturer.join();
  return shot;
}

}  // namespace

RECT ItemRect(HWND dialog, int id) {
  RECT r{}, base{};
  ::GetWindowRect(::GetDlgItem(dialog, id), &r);
  ::GetWindowRect(dialog, &base);
  ::OffsetRect(&r, -base.left, -base.top);
  return r;
}

ShotScreen::ShotScreen(std::string server) : server_(std::move(server)) {}

ShotScreen::~ShotScreen() {
  if (x_) XCloseDisplay(x_);
}

void ShotScreen::openOnUiThread() {
  if (!onServer()) return;
  display_ = plat::display::X11Display::open(server_);
  ASSERT_NE(display_, nullptr) << "cannot open " << server_;
  plat::SetDisplay(display_.get(), display_->screenWidth(), display_->screenHeight());
}

void ShotScreen::closeOnUiThread() {
  if (!display_) return;
  // The platform holds a plain pointer to the display, so it must let go before the display is
  // destroyed.
  plat::SetDisplay(nullptr);
  display_.reset();
}

bool ShotScreen::settleOnServer(testsupport::ProgramHarness& h) {
  // Ends on one more Idle, so that work set off by the last sync is finished too.
  for (int round = 0; round < 3; ++round) {
    h.Idle();
    display_->sync();
  }
  h.Idle();
  if (!x_) x_ = XOpenDisplay(server_.c_str());
  return x_ != nullptr;
}

plat::RgbaImage ShotScreen::capture(testsupport::ProgramHarness& h, HWND dialog, std::initializer_list<int> controls) {
  const plat::RgbaImage model = CaptureApart(dialog);
  if (!onServer() || !display_) return model;
  if (!settleOnServer(h)) return {};
  RECT screen{};
  ::GetWindowRect(dialog, &screen);
  plat::RgbaImage shot = GrabFromServer(x_, screen);
  for (int id : controls) {
    const RECT r = ItemRect(dialog, id);
    const POINT mid{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    // Only the centre pixel is compared: a control at (10, 20)-(50, 40) is checked at (30, 30).
    EXPECT_EQ(shot.pixel(mid.x, mid.y), model.pixel(mid.x, mid.y)) << "control " << id << " on the server";
  }
  return shot;
}

ShotScreen::Seen ShotScreen::settled(testsupport::ProgramHarness& h, HWND window) {
  if (!onServer() || !display_ || !settleOnServer(h)) return {};
  Seen seen;
  // Composed after settling, so that both pictures show the same state.
  seen.model = CaptureApart(window);
  RECT screen{};
  ::GetWindowRect(window, &screen);
  seen.server = GrabFromServer(x_, screen);
  return seen;
}

}  // namespace shots
