// Putting model images onto X drawables of one connection (the X event thread's only).
// Internal to the x11 display: includes Xlib, so include it after the platform headers.
//
// On a server of the same machine that offers MIT-SHM, the pixels go through a shared memory
// segment: a put is one small request, and the server reads the pixels straight from our
// memory instead of from the socket in pieces. Elsewhere they are sent with XPutImage.
#pragma once

#include "platform/display/X11Pixels.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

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

  // An event of the connection that belongs to the canvas (the server done with a put from
  // shared memory): true when it was, and it is taken.
  bool takeEvent(const XEvent& event) const;
  // For the connection's error handler: true when the error is the server refusing to attach
  // our segment (a server on another machine), which the canvas takes by sending pixels.
  static bool TakeError(const XErrorEvent& error);
  bool sharesMemory() const { return shm_.attached; }
  // The connection is gone: what the canvas holds on the server goes with it, and nothing
  // more is asked of it (our end of the segment is let go).
  void forget();

 private:
  struct Segment {
    XShmSegmentInfo info{};
    size_t bytes = 0;
    bool attached = false;
    bool refused = false;  // tried once and the server would not: pixels from now on
    unsigned long lastPut = 0;  // the request serial of the last put still being read
    bool busy = false;
  };
  // Room for `words` pixels in the shared segment, once the server is done with what the
  // last put left there; null when there is no segment to be had.
  std::uint32_t* sharedRoom(size_t words) const;
  void release() const;
  // `area` of the image at (x, y) through the segment; false when there is none to be had.
  bool putShared(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background, int x, int y) const;
  void putPacked(Drawable target, const X11Pixels::Words& packed, int width, int height, int x, int y) const;
  void putImageArea(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background, int x,
                    int y) const;
  ::Display* dpy_;
  Visual* visual_;
  int depth_;
  GC gc_;
  X11Pixels pixels_;
  int shmMajor_ = 0;
  int shmCompletion_ = -1;  // the event type of a finished put
  mutable Segment shm_;
  // The last image put, packed; kept so that putting a window again allocates nothing.
  mutable X11Pixels::Words packed_;
};

}  // namespace plat::display
