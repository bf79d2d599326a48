// Screenshots: windows composed from their surfaces the way the headless display shows them.
#include "platform/gdi/Screenshot.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <strings.h>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/gdi/FramePainter.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/WideLoops.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WindowSurfaces.h"
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Thread.h"
#include "platform/user/UserSeams.h"
#include "platform/user/WinUser.h"

namespace plat {

COLORREF RgbaImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
  const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return RGB(p[0], p[1], p[2]);
}

std::uint8_t RgbaImage::alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3];
}

}  // namespace plat

namespace plat::gdi {

// Window shapes set with SetWindowRgn, in window coordinates.
std::map<HWND, Region>& WindowRegions() {
  static std::map<HWND, Region> regions;
  return regions;
}

namespace {

// A row of opaque pixels as R, G, B, A bytes: on a little-endian machine whole words, in a
// loop the compiler widens.
WIDE_LOOP void OpaqueRowToRgba(const Pixel* __restrict from, std::uint8_t* __restrict to, int width) {
  if constexpr (std::endian::native == std::endian::little) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = from[x];
      const std::uint32_t word = ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16) | 0xFF000000u;
      std::memcpy(to + static_cast<size_t>(x) * 4, &word, 4);
    }
  } else {
    for (int x = 0; x < width; ++x, to += 4) {
      to[0] = static_cast<std::uint8_t>(from[x] >> 16);
      to[1] = static_cast<std::uint8_t>(from[x] >> 8);
      to[2] = static_cast<std::uint8_t>(from[x]);
      to[3] = 255;
    }
  }
}

// The pixels of `area` (inside the bitmap) into img, whose memory is reused when it has the
// size already.
void ToRgba(const Bitmap& bm, const Region* shape, const RECT& area, RgbaImage& img) {
  img.width = area.right - area.left;
  img.height = area.bottom - area.top;
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    const Pixel* row = bm.row(y + area.top) + area.left;
    std::uint8_t* p = &img.rgba[static_cast<size_t>(y) * img.width * 4];
    if (!shape) {
      OpaqueRowToRgba(row, p, img.width);
      continue;
    }
    for (int x = 0; x < img.width; ++x, p += 4) {
      p[0] = (row[x] >> 16) & 0xFF;
      p[1] = (row[x] >> 8) & 0xFF;
      p[2] = row[x] & 0xFF;
      p[3] = shape->contains(x + area.left, y + area.top) ? 255 : 0;
    }
  }
}

RgbaImage ToRgba(const Bitmap& bm, const Region* shape) {
  RgbaImage img;
  ToRgba(bm, shape, RECT{0, 0, bm.width(), bm.height()}, img);
  return img;
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// True when the part of `frame` outside `client` meets `box`: only then is there anything of
// the window's own frame to draw in it.
bool FrameMeets(const RECT& frame, const RECT& client, const RECT& box) {
  if (!Overlap(frame, box)) return false;
  if (IsRectEmpty(&client)) return true;
  // What is composed of the window: the frame is there only where that leaves the client (a
  // child without a border has none, whatever else is composed around it).
  const RECT seen{std::max(frame.left, box.left), std::max(frame.top, box.top), std::min(frame.right, box.right),
                  std::min(frame.bottom, box.bottom)};
  return seen.left < client.left || seen.top < client.top || seen.right > client.right || seen.bottom > client.bottom;
}

// Copies a window's client surface onto the canvas at origin, inside clip.
void CopySurface(Bitmap& canvas, const Bitmap& surface, POINT origin, const Region& clip) {
  Region area(RECT{origin.x, origin.y, origin.x + surface.width(), origin.y + surface.height()});
  area.intersect(clip);
  for (const RECT& r : area.rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      std::copy(surface.row(y - origin.y) + (r.left - origin.x), surface.row(y - origin.y) + (r.right - origin.x),
                canvas.row(y) + r.left);
    }
  }
}

std::string TextOf(HWND hwnd) {
  char buffer[512];
  const int n = GetWindowTextA(hwnd, buffer, sizeof(buffer));
  return std::string(buffer, static_cast<size_t>(std::max(n, 0)));
}

bool IsGroupBox(HWND hwnd) {
  char cls[16] = {0};
  if (GetClassNameA(hwnd, cls, sizeof cls) == 0 || strcasecmp(cls, "button") != 0) return false;
  return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Draws hwnd with its window rectangle's top-left at `at` on the canvas, then its children.
void Compose(HDC canvasDc, Bitmap& canvas, HWND hwnd, POINT at, const Region& clip) {
  RECT wr, client;
  if (!GetWindowRect(hwnd, &wr) || !GetClientRect(hwnd, &client)) return;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
  const RECT frame{at.x, at.y, at.x + (wr.right - wr.left), at.y + (wr.bottom - wr.top)};
  const RECT box = clip.box();
  // A window outside what is composed again adds nothing to it, nor do its children (they
  // are clipped to it).
  if (!Overlap(frame, box)) return;
  POINT clientOrigin{0, 0};
  ClientToScreen(hwnd, &clientOrigin);
  const POINT c{at.x + (clientOrigin.x - wr.left), at.y + (clientOrigin.y - wr.top)};
  const RECT clientOnCanvas{c.x, c.y, c.x + client.right, c.y + client.bottom};
  if (FrameMeets(frame, clientOnCanvas, box)) {
    auto dc = LookupDc(canvasDc);
    dc->state.clip = clip;
    const bool active = GetActiveWindow() == hwnd || GetForegroundWindow() == hwnd;
    FramePainter(canvasDc, style, exStyle, active, TextOf(hwnd), FrameLookOf(hwnd)).paint(frame);
  }
  Region clientClip(clientOnCanvas);
  clientClip.intersect(clip);
  // Children are listed topmost first; draw from the bottom up. A group box paints only its
  // frame and caption around the controls it groups, which usually lie below it: it goes
  // under all of its siblings, or its face would cover them.
  std::vector<HWND> kids;
  for (HWND k = GetWindow(hwnd, GW_CHILD); k != nullptr; k = GetWindow(k, GW_HWNDNEXT)) {
    if (GetWindowLongA(k, GWL_STYLE) & WS_VISIBLE) kids.push_back(k);
  }
  std::stable_partition(kids.begin(), kids.end(), [](HWND k) { return !IsGroupBox(k); });
  if (auto surface = WindowSurfaces::get().surfaceFor(hwnd)) {
    // What a child's own surface is copied over next needs none of this window's pixels
    // first: the window's copy leaves out each child's client surface.
    Region own = clientClip;
    for (HWND k : kids) {
      RECT kc;
      if (!GetClientRect(k, &kc) || IsRectEmpty(&kc)) continue;
      POINT ko{0, 0};
      ClientToScreen(k, &ko);
      const LONG x = c.x + (ko.x - clientOrigin.x);
      const LONG y = c.y + (ko.y - clientOrigin.y);
      if (!own.overlaps(RECT{x, y, x + kc.right, y + kc.bottom})) continue;
      auto kidSurface = WindowSurfaces::get().surfaceFor(k);
      if (!kidSurface) continue;
      own.subtract(Region(RECT{x, y, x + std::min<LONG>(kc.right, kidSurface->width()),
                               y + std::min<LONG>(kc.bottom, kidSurface->height())}));
    }
    CopySurface(canvas, *surface, c, own);
  }
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    RECT kr;
    if (!GetWindowRect(*it, &kr)) continue;
    Compose(canvasDc, canvas, *it, POINT{at.x + (kr.left - wr.left), at.y + (kr.top - wr.top)}, clientClip);
  }
}

}  // namespace
}  // namespace plat::gdi

namespace plat {

using namespace plat::gdi;

RgbaImage CaptureWindow(HWND hwnd) {
  RgbaImage image;
  ComposeWindow(hwnd, image);
  return image;
}

namespace {

// The part of a window's client area (in window coordinates) that its client surface covers:
// empty when it has none.
RECT ClientCoveredBySurface(HWND hwnd, const RECT& windowRect) {
  RECT client{};
  POINT origin{0, 0};
  auto surface = WindowSurfaces::get().surfaceFor(hwnd);
  if (!surface || !GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin)) return RECT{0, 0, 0, 0};
  const LONG x = origin.x - windowRect.left, y = origin.y - windowRect.top;
  return RECT{x, y, x + std::min<LONG>(client.right, surface->width()), y + std::min<LONG>(client.bottom, surface->height())};
}

// Composes `area` of the window (all of it when null) again on its kept canvas and gives
// that part's pixels; `area` comes back clipped to the window. A part needs the canvas of
// the last compose around it: a canvas made now (first compose, new size) NeedsWhole.
ComposedPart ComposeOnCanvas(HWND hwnd, RECT* area, RgbaImage& into) {
  InstallGdi();
  if (!IsWindow(hwnd)) {
    into = RgbaImage{};
    return ComposedPart::InvalidWindow;
  }
  // Only the window's own thread may run its paint handlers.
  if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId()) UpdateWindow(hwnd);
  auto lock = GdiLock();
  RECT wr;
  GetWindowRect(hwnd, &wr);
  bool made = false;
  auto canvas = WindowSurfaces::get().canvasFor(hwnd, std::max<LONG>(1, wr.right - wr.left),
                                                std::max<LONG>(1, wr.bottom - wr.top), &made);
  const RECT whole{0, 0, canvas->width(), canvas->height()};
  RECT part = whole;
  if (area) {
    if (made) return ComposedPart::NeedsWhole;
    if (!IntersectRect(&part, area, &whole)) part = RECT{0, 0, 0, 0};
    *area = part;
    if (IsRectEmpty(&part)) {
      into.width = into.height = 0;
      into.rgba.clear();
      return ComposedPart::Composed;
    }
  }
  HDC dc = NewDc(DcKind::Memory, nullptr);
  HBITMAP hbm = AddObject<HBITMAP>(canvas);
  HGDIOBJ old = SelectObject(dc, hbm);
  const Region clip(part);
  // What no surface is copied over shows the face colour: the window's client surface covers
  // its client area (its children's surfaces are copied over that), so only the frame around
  // it, or all of a window without a surface, is filled first.
  const Pixel face = ToPixel(SysColor(COLOR_3DFACE));
  const RECT covered = ClientCoveredBySurface(hwnd, wr);
  for (int y = part.top; y < part.bottom; ++y) {
    Pixel* row = canvas->row(y);
    if (y < covered.top || y >= covered.bottom || covered.left >= covered.right) {
      std::fill(row + part.left, row + part.right, face);
      continue;
    }
    std::fill(row + part.left, row + std::clamp(covered.left, part.left, part.right), face);
    std::fill(row + std::clamp(covered.right, part.left, part.right), row + part.right, face);
  }
  canvas->markDirty();
  Compose(dc, *canvas, hwnd, POINT{0, 0}, clip);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(hbm);
  auto shape = WindowRegions().find(hwnd);
  ToRgba(*canvas, shape == WindowRegions().end() ? nullptr : &shape->second, part, into);
  return ComposedPart::Composed;
}

}  // namespace

bool ComposeWindow(HWND hwnd, RgbaImage& into) { return ComposeOnCanvas(hwnd, nullptr, into) == ComposedPart::Composed; }

ComposedPart ComposeWindowPart(HWND hwnd, RECT& area, RgbaImage& into) { return ComposeOnCanvas(hwnd, &area, into); }

RgbaImage CaptureClient(HWND hwnd) {
  InstallGdi();
  auto lock = GdiLock();
  auto surface = WindowSurfaces::get().surfaceFor(hwnd);
  return surface ? ToRgba(*surface, nullptr) : RgbaImage{};
}

bool SavePng(const RgbaImage& image, const std::string& path) {
  if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return false;
  ArgbImage argb;
  argb.width = image.width;
  argb.height = image.height;
  argb.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < argb.pixels.size(); ++i) {
    const std::uint8_t* p = &image.rgba[i * 4];
    argb.pixels[i] = (static_cast<std::uint32_t>(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2];
  }
  auto bytes = EncodePng(argb);
  if (!bytes) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  return static_cast<bool>(out);
}

std::optional<RgbaImage> LoadPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto argb = DecodePng(bytes);
  if (!argb) return std::nullopt;
  RgbaImage img;
  img.width = argb->width;
  img.height = argb->height;
  img.rgba.resize(argb->pixels.size() * 4);
  for (size_t i = 0; i < argb->pixels.size(); ++i) {
    const std::uint32_t p = argb->pixels[i];
    img.rgba[i * 4] = (p >> 16) & 0xFF;
    img.rgba[i * 4 + 1] = (p >> 8) & 0xFF;
    img.rgba[i * 4 + 2] = p & 0xFF;
    img.rgba[i * 4 + 3] = (p >> 24) & 0xFF;
  }
  return img;
}

}  // namespace plat

using namespace plat::gdi;

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  {
    auto lock = GdiLock();
    if (!IsWindow(hwnd)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return 0;
    }
    if (rgn == nullptr) {
      WindowRegions().erase(hwnd);
    } else {
      auto r = Find<Region>(rgn);
      if (!r) return 0;
      WindowRegions()[hwnd] = *r;
      // The system owns the region from now on.
      GdiTable::get().remove(rgn);
    }
  }
  // The shape is what the screen shows of the whole window, frame and all.
  if (plat::Display* display = plat::GetDisplay()) display->windowInvalidated(hwnd, RECT{0, 0, 0, 0});
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
  auto lock = GdiLock();
  auto it = WindowRegions().find(hwnd);
  auto r = Find<Region>(rgn);
  if (it == WindowRegions().end() || !r) return RGN_ERROR;
  *r = it->second;
  return r->complexity();
}
