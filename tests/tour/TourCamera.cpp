/*
 * Takes the numbered pictures of a tour, either by composing a desktop from the window model or by
 * reading pixels back from an X server. The choice rests on whether the server name is empty and
 * also decides file suffixes and index names. Each shot settles the screen, works out the area to
 * show, clamps it, obtains the pixels, then saves them and rewrites the captions. Two X
 * connections are in play: display_, which the program draws through, and x_, which the camera
 * opens at its first shot and uses for measuring and grabbing.
 */
#include "tests/tour/TourCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <X11/Xlib.h>

#include "platform/display/TopLevels.h"
#include "platform/display/X11Pixels.h"
#include "platform/shell/ShellSeams.h"
#include "platform/user/UserSeams.h"
#include "tests/screenshots/ServerScreen.h"
#include "tests/screenshots/ShotFiles.h"
#include "tests/support/DesktopProgram.h"

namespace tour {

namespace {

// Together with the controller's window handle, this id picks the program's own icon out of
// plat::TrayIcons().
constexpr UINT kTrayUid = 131;
// The desktop behind the windows, in the headless picture and on the X server's root.
constexpr BYTE kDesktop[3] = {0x3A, 0x6E, 0xA5};
// The same grey that TourTest.cpp passes to the tray program as its tint, so both kinds of picture
// look alike.
constexpr BYTE kTaskBar[3] = {0xD4, 0xD0, 0xC8};
constexpr int kMargin = 16;
// The tray corner alone is shown at least this large, so it reads as a corner of a desktop.
constexpr int kMinWidth = 360;
constexpr int kMinHeight = 140;

// Clips r to the image, so a rectangle may hang over the edges; right and bottom are exclusive,
// and the alpha is set opaque.
void Fill(plat::RgbaImage& image, RECT r, const BYTE rgb[3]) {
  for (int y = std::max<int>(0, r.top); y < std::min<int>(image.height, r.bottom); ++y) {
    for (int x = std::max<int>(0, r.left); x < std::min<int>(image.width, r.right); ++x) {
      std::uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
      p[0] = rgb[0];
      p[1] = rgb[1];
      p[2] = rgb[2];
      p[3] = 0xFF;
    }
  }
}

// Copies row by row without clipping: r must lie inside the image, which shoot() ensures by
// clamping the area first.
plat::RgbaImage Crop(const plat::RgbaImage& image, RECT r) {
  plat::RgbaImage out;
  out.width = r.right - r.left;
  out.height = r.bottom - r.top;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    std::copy_n(&image.rgba[(static_cast<size_t>(y + r.top) * image.width + r.left) * 4],
                static_cast<size_t>(out.width) * 4, &out.rgba[static_cast<size_t>(y) * out.width * 4]);
  }
  return out;
}

// Pads to two digits so that files sort in step order up to 99: step 3 and "main" give "03-main".
std::string Numbered(int step, const std::string& name) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d-", step);
  return number + name;
}

// Model pictures are taken on a short-lived thread, so the test's thread owns no message queue.
template <typename F>
auto Apart(F body) {
  // The result type must be default-constructible and assignable. Since the thread is joined
  // before returning, body may capture the caller's locals by reference.
  decltype(body()) out;
  std::thread worker([&] { out = body(); });
  worker.join();
  return out;
}

}  // namespace

TourCamera::TourCamera(std::string server, std::string folder) : server_(std::move(server)), folder_(std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Only this run's own pictures and index go: the other display's stay beside them.
  const std::string suffix = onServer() ? "_x11.png" : ".png";
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string file = entry.path().filename().string();
    // "01-a_x11.png" also ends in ".png", so a headless run must rule out "_x11" names explicitly
    // or it would delete the other display's pictures.
    const bool ours = file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0 &&
                      (onServer() || file.find("_x11") == std::string::npos);
    if (ours) std::filesystem::remove(entry.path(), ec);
  }
}

TourCamera::~TourCamera() {
  if (x_) XCloseDisplay(x_);
}

// If the server cannot be opened, the assertion returns here, before either seam is given a null
// display.
void TourCamera::openOnUiThread() {
  if (!onServer()) return;
  display_ = plat::display::X11Display::open(server_);
  ASSERT_NE(display_, nullptr) << "cannot open " << server_;
  plat::SetDisplay(display_.get(), display_->screenWidth(), display_->screenHeight());
  plat::SetTrayDisplay(display_.get());
}

// Both seams let go of the display before it is destroyed, so neither is left with a dangling
// pointer. Headless, or after a failed open, there is nothing to undo.
void TourCamera::closeOnUiThread() {
  if (!display_) return;
  plat::SetTrayDisplay(nullptr);
  plat::SetDisplay(nullptr);
  display_.reset();
}

// On a server this needs x_, which the first shoot() opens; until then the rectangle is empty, so
// take a picture before pointing at the icon.
RECT TourCamera::trayOnScreen() const {
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  HWND controller = FindWindowA(NULL, "HideDlg");
  bool shown = false;
  for (const plat::TrayIconInfo& icon : plat::TrayIcons()) shown = shown || (icon.hwnd == controller && icon.id == kTrayUid);
  if (!shown) return RECT{};
  if (!onServer()) {
    // The headless task bar: the icon at its right end, centred in the bar's height.
    const int top = height - plat::kTaskBarHeight + (plat::kTaskBarHeight - 16) / 2;
    // A 16-pixel square that ends 12 pixels from the right edge: on a screen 1024 wide it spans
    // 996 to 1012.
    return RECT{width - 28, top, width - 12, top + 16};
  }
  if (!display_ || !x_) return RECT{};
  const auto placed = display_->trayPlacement(controller, kTrayUid);
  if (placed.window == 0) return RECT{};
  XWindowAttributes a{};
  if (!XGetWindowAttributes(x_, placed.window, &a)) return RECT{};
  int x = 0, y = 0;
  ::Window child = 0;
  // The window's own x and y are relative to its parent, which may be a tray's window, so its
  // origin is translated to root coordinates.
  XTranslateCoordinates(x_, placed.window, DefaultRootWindow(x_), 0, 0, &x, &y, &child);
  return RECT{x, y, x + a.width, y + a.height};
}

plat::RgbaImage TourCamera::composeHeadless(RECT area) {
  return Apart([&] {
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    plat::RgbaImage screen;
    screen.width = width;
    screen.height = height;
    screen.rgba.resize(static_cast<size_t>(width) * height * 4);
    Fill(screen, RECT{0, 0, width, height}, kDesktop);
    const BYTE light[3] = {0xFF, 0xFF, 0xFF};
    Fill(screen, RECT{0, height - plat::kTaskBarHeight, width, height}, kTaskBar);
    Fill(screen, RECT{0, height - plat::kTaskBarHeight, width, height - plat::kTaskBarHeight + 1}, light);
    std::vector<HWND> windows = plat::display::VisibleTopLevels();
    // Pasted from the back of the list to the front, so the first window listed ends up on top
    // where windows overlap. The tray icon follows last and is covered by none of them.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
      RECT r{};
      ::GetWindowRect(*it, &r);
      shots::Paste(screen, plat::CaptureWindow(*it), r.left, r.top);
    }
    HWND controller = FindWindowA(NULL, "HideDlg");
    for (const plat::TrayIconInfo& icon : plat::TrayIcons()) {
      if (icon.hwnd != controller || icon.id != kTrayUid) continue;
      const RECT tray = trayOnScreen();
      shots::Paste(screen, plat::display::ScaleImage(plat::display::IconImage(icon.icon), 16, 16), tray.left, tray.top);
    }
    // The whole screen is composed first, which lets every paste above use plain screen
    // coordinates.
    return Crop(screen, area);
  });
}

plat::RgbaImage TourCamera::grabServer(RECT area) {
  return shots::GrabFromServer(x_, area);
}

plat::RgbaImage TourCamera::shoot(testsupport::ProgramHarness& h, const std::string& name, const std::string& caption) {
  if (onServer()) {
    if (!x_) {
      x_ = XOpenDisplay(server_.c_str());
      if (!x_) return {};
      // A desktop's plain background instead of the bare server's black.
      XSetWindowBackground(x_, DefaultRootWindow(x_), (kDesktop[0] << 16) | (kDesktop[1] << 8) | kDesktop[2]);
      // Setting the background does not repaint what is already shown; clearing the root does.
      XClearWindow(x_, DefaultRootWindow(x_));
      XSync(x_, False);
    }
    // The window manager maps a new window in its own time: wait until every shown window is
    // on the screen as the model paints it (its middle pixel, read back from the server).
    const bool shown = testsupport::Eventually(
        [&] {
          for (HWND w : Apart([] { return plat::display::VisibleTopLevels(); })) {
            const ::Window xw = display_ ? display_->windowFor(w) : 0;
            XWindowAttributes a{};
            if (xw == 0 || !XGetWindowAttributes(x_, xw, &a) || a.map_state != IsViewable) return false;
            RECT r{};
            ::GetWindowRect(w, &r);
            const plat::RgbaImage model = Apart([w] { return plat::CaptureWindow(w); });
            const POINT mid{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
            // One pixel in screen coordinates: a window at left 100 and 301 wide has mid.x 150, so
            // the dot spans 250 to 251.
            const RECT dot{r.left + mid.x, r.top + mid.y, r.left + mid.x + 1, r.top + mid.y + 1};
            const plat::RgbaImage seen = shots::GrabFromServer(x_, dot);
            if (seen.empty() || seen.pixel(0, 0) != model.pixel(mid.x, mid.y)) return false;
          }
          return true;
        },
        [&] {
          h.Idle();
          if (display_) display_->sync();
          h.Idle();
          XSync(x_, False);
        });
    // A timeout fails the test but does not stop the shot, so the picture still shows what the
    // server had.
    EXPECT_TRUE(shown) << name << ": the server shows the windows as the model paints them";
  } else {
    h.Idle();
  }
  const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  // What the user looks at: every shown window of the program and the tray's corner.
  const RECT tray = trayOnScreen();
  // Starts from the bottom right corner, then only grows: 1024 by 768 gives {664, 628, 1024, 768}
  // before the tray and windows are joined in.
  RECT area{width - kMinWidth, height - kMinHeight, width, height};
  if (!IsRectEmpty(&tray)) UnionRect(&area, &area, &tray);
  for (HWND w : Apart([] { return plat::display::VisibleTopLevels(); })) {
    RECT r{};
    ::GetWindowRect(w, &r);
    InflateRect(&r, kMargin, kMargin);
    UnionRect(&area, &area, &r);
  }
  // The margin can push the area off the screen, for example a window at left 5 gives -11. Crop()
  // would then read outside the image.
  area.left = std::max<LONG>(0, area.left);
  area.top = std::max<LONG>(0, area.top);
  area.right = std::min<LONG>(width, area.right);
  area.bottom = std::min<LONG>(height, area.bottom);
  const plat::RgbaImage shot = onServer() ? grabServer(area) : composeHeadless(area);
  // An empty picture leaves before the step is counted, so it uses up no number and gets no
  // caption.
  if (shot.empty()) return shot;
  ++step_;
  const std::string file = Numbered(step_, name) + (onServer() ? "_x11" : "") + ".png";
  EXPECT_TRUE(plat::SavePng(shot, (std::filesystem::path(folder_) / file).string())) << file;
  index_.emplace_back(file, caption);
  // Rewritten in full after each picture, so a tour that stops midway still leaves captions for
  // the pictures it took.
  writeIndex();
  return shot;
}

void TourCamera::writeIndex() const {
  // One index per display, so the two runs may write side by side.
  std::ofstream out(std::filesystem::path(folder_) / (onServer() ? "captions_x11.txt" : "captions.txt"), std::ios::trunc);
  for (const auto& [file, caption] : index_) out << file << "\t" << caption << "\n";
}

}  // namespace tour
