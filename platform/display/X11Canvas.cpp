#include "platform/display/X11Canvas.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::display {

namespace {

// The MIT-SHM major opcode of the attach being tried on this thread (0: none), and where to
// say that the server refused it.
thread_local int t_attachMajor = 0;
thread_local bool* t_attachRefused = nullptr;

// The minor opcode of MIT-SHM's attach request (its protocol header clashes with the
// platform's BOOL).
constexpr int kShmAttach = 1;

// A segment no larger than this is kept; a window larger than it is sent as pixels.
constexpr size_t kMaxSegment = 64u << 20;

}  // namespace

X11Canvas::X11Canvas(::Display* dpy, int screen)
    : dpy_(dpy),
      visual_(DefaultVisual(dpy, screen)),
      depth_(DefaultDepth(dpy, screen)),
      gc_(XCreateGC(dpy, RootWindow(dpy, screen), 0, nullptr)),
      pixels_(visual_->red_mask, visual_->green_mask, visual_->blue_mask) {
  int event = 0, error = 0;
  if (XShmQueryExtension(dpy) && XQueryExtension(dpy, "MIT-SHM", &shmMajor_, &event, &error)) {
    shmCompletion_ = event + ShmCompletion;
  } else {
    shm_.refused = true;
  }
}

X11Canvas::~X11Canvas() {
  release();
  if (gc_) XFreeGC(dpy_, gc_);
}

void X11Canvas::forget() {
  if (shm_.attached) shmdt(shm_.info.shmaddr);
  shm_.attached = false;
  shm_.busy = false;
  shm_.bytes = 0;
  shm_.refused = true;
  // Xlib's memory of the GC can only be given back through the connection; it is kept to the
  // end of the process, as the connection's own is.
  static auto* kept = new std::vector<GC>();
  if (gc_) kept->push_back(gc_);
  gc_ = nullptr;
}

bool X11Canvas::TakeError(const XErrorEvent& error) {
  if (!t_attachRefused || error.request_code != t_attachMajor || error.minor_code != kShmAttach) return false;
  *t_attachRefused = true;
  return true;
}

bool X11Canvas::takeEvent(const XEvent& event) const {
  if (shmCompletion_ < 0 || event.type != shmCompletion_) return false;
  if (event.xany.serial >= shm_.lastPut) shm_.busy = false;
  return true;
}

void X11Canvas::release() const {
  if (!shm_.attached) return;
  XShmDetach(dpy_, &shm_.info);
  XSync(dpy_, False);
  shmdt(shm_.info.shmaddr);
  shm_.attached = false;
  shm_.busy = false;
  shm_.bytes = 0;
}

std::uint32_t* X11Canvas::sharedRoom(size_t words) const {
  const size_t bytes = words * 4;
  if (shm_.refused || bytes > kMaxSegment) return nullptr;
  if (shm_.attached && shm_.bytes >= bytes) {
    // The server may still be reading the last put: after a round trip it is not.
    if (shm_.busy) {
      XSync(dpy_, False);
      shm_.busy = false;
    }
    return reinterpret_cast<std::uint32_t*>(shm_.info.shmaddr);
  }
  release();
  // Room for a little more than asked, so a window that grows a little keeps its segment.
  const size_t size = std::min(kMaxSegment, bytes + bytes / 4 + 4096);
  const int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (id < 0) {
    shm_.refused = true;
    return nullptr;
  }
  void* at = shmat(id, nullptr, 0);
  if (at == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    shm_.refused = true;
    return nullptr;
  }
  shm_.info = XShmSegmentInfo{};
  shm_.info.shmid = id;
  shm_.info.shmaddr = static_cast<char*>(at);
  shm_.info.readOnly = True;
  bool refused = false;
  t_attachMajor = shmMajor_;
  t_attachRefused = &refused;
  XShmAttach(dpy_, &shm_.info);
  XSync(dpy_, False);
  t_attachRefused = nullptr;
  t_attachMajor = 0;
  // Gone with the last detach, also when the program ends without one.
  shmctl(id, IPC_RMID, nullptr);
  if (refused) {
    shmdt(at);
    shm_.refused = true;
    return nullptr;
  }
  shm_.attached = true;
  shm_.bytes = size;
  return reinterpret_cast<std::uint32_t*>(at);
}

bool X11Canvas::putShared(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background, int x,
                          int y) const {
  const int width = area.right - area.left, height = area.bottom - area.top;
  std::uint32_t* room = sharedRoom(static_cast<size_t>(width) * height);
  if (!room) return false;
  XImage* shared = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, shm_.info.shmaddr,
                                   &shm_.info, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!shared) return false;
  // The segment holds the server's own layout: only one of 32 bits a pixel and rows without
  // padding is the packed layout.
  if (shared->bits_per_pixel != 32 || shared->bytes_per_line != width * 4) {
    XFree(shared);
    release();
    shm_.refused = true;
    return false;
  }
  pixels_.packInto(image, area, background, room);
  shm_.lastPut = NextRequest(dpy_);
  XShmPutImage(dpy_, target, gc_, shared, 0, 0, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), True);
  shm_.busy = true;
  shared->data = nullptr;  // the segment's, not the image's
  XFree(shared);
  return true;
}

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

// `area` of the image at (x, y) of the target.
void X11Canvas::putImageArea(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background, int x,
                             int y) const {
  if (!X11Pixels::Packable(image, area)) return;
  if (putShared(target, image, area, background, x, y)) return;
  const int width = area.right - area.left, height = area.bottom - area.top;
  pixels_.packInto(image, area, background, packed_);
  putPacked(target, packed_, width, height, x, y);
}

void X11Canvas::put(Drawable target, const RgbaImage& image, int x, int y, COLORREF background) const {
  putImageArea(target, image, RECT{0, 0, image.width, image.height}, background, x, y);
}

void X11Canvas::putArea(Drawable target, const RgbaImage& image, const RECT& area, COLORREF background) const {
  putImageArea(target, image, area, background, area.left, area.top);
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
