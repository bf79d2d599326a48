/*
 * Builds the path of a picture, joins window captures into one image and tests whether an area is
 * more than one flat colour.
 */
#include "tests/screenshots/ShotFiles.h"

#include <algorithm>
#include <filesystem>

namespace shots {

std::string ShotPath(const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(SKYLET_SHOTS_DIR);
  std::error_code ec;
  // With an error_code a failure does not throw, and the path is returned either way.
  std::filesystem::create_directories(dir, ec);
  return (dir / (name + ".png")).string();
}

plat::RgbaImage Compose(HWND baseWnd, const std::vector<HWND>& popups) {
  plat::RgbaImage base = plat::CaptureWindow(baseWnd);
  RECT br{};
  ::GetWindowRect(baseWnd, &br);
  for (HWND popup : popups) {
    if (!::IsWindowVisible(popup)) continue;
    RECT pr{};
    ::GetWindowRect(popup, &pr);
    // Both rectangles are in screen coordinates: a base at (100, 50) and a popup at (130, 90) give
    // the offset (30, 40). Later popups cover earlier ones.
    Paste(base, plat::CaptureWindow(popup), pr.left - br.left, pr.top - br.top);
  }
  return base;
}

void Paste(plat::RgbaImage& base, const plat::RgbaImage& top, int ox, int oy) {
  for (int y = 0; y < top.height; ++y) {
    for (int x = 0; x < top.width; ++x) {
      const int bx = ox + x, by = oy + y;
      if (bx < 0 || by < 0 || bx >= base.width || by >= base.height) continue;
      const size_t s = (static_cast<size_t>(y) * top.width + x) * 4;
      if (top.rgba[s + 3] == 0) continue;
      std::copy_n(&top.rgba[s], 4, &base.rgba[(static_cast<size_t>(by) * base.width + bx) * 4]);
    }
  }
}

bool HasInk(const plat::RgbaImage& image, RECT r) {
  // The corner pixel stands for the background, so a uniform or empty rectangle gives false.
  const COLORREF first = image.pixel(r.left, r.top);
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (image.pixel(x, y) != first) return true;
    }
  }
  return false;
}

}  // namespace shots
