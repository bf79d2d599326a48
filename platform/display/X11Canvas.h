// Putting model images onto X drawables of one connection (the X event thread's only).
// Internal to the x11 display: includes Xlib, so include it after the platform headers.
#pragma once

#include "platform/display/X11Pixels.h"

#include <X11/Xlib.h>

namespace plat::display {

class X11Canvas {
 public:
  X11Canvas(::Display* dpy, int screen);
  ~X11Canvas();
  X11Canvas(const X11Canvas&) = delete;
  X11Canvas& operator=(const X11Canvas&) = delete;

  ::Display* dpy() const { return dpy_; }
  Visual* visual() const { return visual_; }
  int depth() const { return depth_; }
  const X11Pixels& pixels() const { return pixels_; }
  unsigned long pixelOf(COLORREF color) const;

  // The whole image at (x, y); transparent pixels become background.
  void put(Drawable target, const RgbaImage& image, int x, int y, COLORREF background) const;
  // Only `area` of an image that the target shows at (0, 0): the rest is on it already.
  void putArea(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background) const;
  // Only the image's opaque pixels, over what the target already shows.
  void putMasked(Drawable target, const RgbaImage& image, int x, int y) const;

 private:
  void putPacked(Drawable target, const X11Pixels::Words& packed, int width, int height, int x, int y) const;
  ::Display* dpy_;
  Visual* visual_;
  int depth_;
  GC gc_;
  X11Pixels pixels_;
  // The last image put, packed; kept so that putting a window again allocates nothing.
  mutable X11Pixels::Words packed_;
};

}  // namespace plat::display
