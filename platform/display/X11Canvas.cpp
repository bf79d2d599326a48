#include "platform/display/X11Canvas.h"

#include <X11/Xutil.h>

#include <cstring>

namespace plat::display {

X11Canvas::X11Canvas(::Display* dpy, int screen)
    : dpy_(dpy),
      visual_(DefaultVisual(dpy, screen)),
      depth_(DefaultDepth(dpy, screen)),
      gc_(XCreateGC(dpy, RootWindow(dpy, screen), 0, nullptr)),
      pixels_(visual_->red_mask, visual_->green_mask, visual_->blue_mask) {}

X11Canvas::~X11Canvas() { XFreeGC(dpy_, gc_); }

unsigned long X11Canvas::pixelOf(COLORREF color) const {
  RgbaImage one;
  one.width = one.height = 1;
  one.rgba = {GetRValue(color), GetGValue(color), GetBValue(color), 255};
  return pixels_.pack(one, color).front();
}

void X11Canvas::putPacked(Drawable target, const X11Pixels::Words& packed, int width, int height, int x,
                          int y) const {
  if (packed.empty()) return;
  XImage* image = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                               reinterpret_cast<char*>(const_cast<std::uint32_t*>(packed.data())),
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  if (!image) return;
  // The words are in this machine's byte order; Xlib swaps when the server's differs.
  const std::uint32_t probe = 1;
  std::uint8_t first;
  std::memcpy(&first, &probe, 1);
  image->byte_order = first ? LSBFirst : MSBFirst;
  XPutImage(dpy_, target, gc_, image, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);
}

void X11Canvas::put(Drawable target, const RgbaImage& image, int x, int y, COLORREF background) const {
  pixels_.packInto(image, background, packed_);
  putPacked(target, packed_, image.width, image.height, x, y);
}

void X11Canvas::putArea(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background) const {
  pixels_.packInto(image, area, background, packed_);
  putPacked(target, packed_, area.right - area.left, area.bottom - area.top, area.left, area.top);
}

void X11Canvas::putMasked(Drawable target, const RgbaImage& image, int x, int y) const {
  if (image.empty()) return;
  // A one-bit clip mask of the opaque pixels, least significant bit first as Xlib expects.
  const int stride = (image.width + 7) / 8;
  std::vector<char> bits(static_cast<size_t>(stride) * image.height, 0);
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      if (image.alpha(col, row) >= 128) bits[static_cast<size_t>(row) * stride + col / 8] |= static_cast<char>(1 << (col % 8));
    }
  }
  Pixmap mask = XCreateBitmapFromData(dpy_, target, bits.data(), static_cast<unsigned>(image.width),
                                      static_cast<unsigned>(image.height));
  XSetClipMask(dpy_, gc_, mask);
  XSetClipOrigin(dpy_, gc_, x, y);
  put(target, image, x, y, RGB(0, 0, 0));
  XSetClipMask(dpy_, gc_, None);
  XSetClipOrigin(dpy_, gc_, 0, 0);
  XFreePixmap(dpy_, mask);
}

}  // namespace plat::display
