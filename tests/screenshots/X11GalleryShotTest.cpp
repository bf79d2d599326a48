// The gallery of owner-drawn controls shown on a real X server (Xvfb, started here; skipped
// when it is missing), read back from the server for docs/screenshots/*_x11.png: what reaches
// the screen, not the model's own composition.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/XvfbServer.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/display/X11Display.h"
#include "platform/gdi/Screenshot.h"
#include "platform/user/UserSeams.h"
#include "sim/core/Clock.h"
#include "tests/screenshots/ServerScreen.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/screenshots/gallery/ControlGallery.h"

#include <X11/Xlib.h>

namespace {

// One server serves the whole suite, while each test opens two connections to it: display_, which
// the platform layer draws through, and x_, which only reads back.
class X11GalleryShot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_.start();
    name_ = server_.name();
  }
  static void TearDownTestSuite() { server_.stop(); }

  void SetUp() override {
    if (name_.empty()) GTEST_SKIP() << "Xvfb is not available";
    sim::Clock::get().setVirtual();
    // Xlib wants this ahead of its other calls, so it stands before both connections are opened.
    XInitThreads();
    plat::InstallGdi();
    display_ = plat::display::X11Display::open(name_);
    ASSERT_NE(display_, nullptr);
    plat::SetDisplay(display_.get(), display_->screenWidth(), display_->screenHeight());
    x_ = XOpenDisplay(name_.c_str());
    ASSERT_NE(x_, nullptr);
  }
  void TearDown() override {
    MSG msg{};
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    AfxDeleteTempObjects();
    AfxDeleteTempGdiObjects();
    // The platform holds a bare pointer to the display, so it is detached before reset() destroys
    // the object.
    plat::SetDisplay(nullptr);
    display_.reset();
    // gtest runs TearDown after a skipped or failed SetUp too, and x_ is then still null.
    if (x_) XCloseDisplay(x_);
    plat::ReleaseThreadQueue();
    sim::Clock::get().setReal();
  }

  void settle() {
    // Painting sends work to the server and a sync may bring events back, so the two alternate;
    // the pump after the loop handles what the third sync brought.
    for (int round = 0; round < 3; ++round) {
      plat::PumpPending();
      display_->sync();
    }
    plat::PumpPending();
  }

  static inline testsupport::XvfbServer server_;
  static inline std::string name_;
  std::unique_ptr<plat::display::X11Display> display_;
  Display* x_ = nullptr;
};

TEST_F(X11GalleryShot, TheServerShowsEveryControlAsTheModelPaintsIt) {
  shots::ControlGallery gallery;
  ASSERT_TRUE(gallery.Create());
  gallery.PaintAll();
  settle();
  RECT screen{};
  ::GetWindowRect(gallery.hwnd(), &screen);
  // The grab starts at the window's outer corner, the same origin WindowRectOf uses, so cell
  // rectangles index the picture directly.
  const plat::RgbaImage shot = shots::GrabFromServer(x_, screen);
  ASSERT_FALSE(shot.empty());
  ASSERT_TRUE(plat::SavePng(shot, shots::ShotPath("controls_gallery_x11")));
  // Each button reached the screen; the model's picture of it is what the server shows.
  const plat::RgbaImage model = plat::CaptureWindow(gallery.hwnd());
  for (const auto& cell : gallery.Cells()) {
    const CRect r = gallery.WindowRectOf(cell.button->m_hWnd);
    EXPECT_TRUE(shots::HasInk(shot, r)) << "look '" << cell.look.name << "' is blank on the server";
    // One pixel per button is compared, without tolerance: for a 110 by 24 button it lies 55 right
    // and 12 down from its corner.
    const POINT mid{r.left + r.Width() / 2, r.top + r.Height() / 2};
    EXPECT_EQ(shot.pixel(mid.x, mid.y), model.pixel(mid.x, mid.y)) << "look '" << cell.look.name << "'";
  }
}

}  // namespace
