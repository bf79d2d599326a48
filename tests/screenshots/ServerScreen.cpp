/*
 * Copies a rectangle of the X root window into an RGBA image, turning each raw pixel into a colour
 * through the default visual's masks.
 */
#include "tests/screenshots/ServerScreen.h"

#include <X11/Xutil.h>

#include "platform/display/X11Pixels.h"

namespace shots {

plat::RgbaImage GrabFromServer(Display* x, const RECT& r) {
  plat::RgbaImage out;
  Visual* v = DefaultVisual(x, DefaultScreen(x));
  const plat::display::X11Pixels pixels(v->red_mask, v->green_mask, v->blue_mask);
  // The rectangle must lie wholly on the screen, since XGetImage refuses an area reaching outside
  // the root window.
  XImage* image = XGetImage(x, DefaultRootWindow(x), r.left, r.top, r.right - r.left, r.bottom - r.top,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return out;
  out.width = image->width;
  out.height = image->height;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int y = 0; y < out.height; ++y) {
    for (int col = 0; col < out.width; ++col) {
      const COLORREF c = pixels.unpack(XGetPixel(image, col, y));
      const size_t at = (static_cast<size_t>(y) * out.width + col) * 4;
      out.rgba[at] = GetRValue(c);
      out.rgba[at + 1] = GetGValue(c);
      out.rgba[at + 2] = GetBValue(c);
      // Marked opaque, as Paste would skip a pixel whose alpha is 0.
      out.rgba[at + 3] = 0xFF;
    }
  }
  XDestroyImage(image);
  return out;
}

}  // namespace shots
