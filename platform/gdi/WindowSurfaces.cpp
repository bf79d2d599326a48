#include "platform/gdi/WindowSurfaces.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/GdiTable.h"
#include "platform/user/WinUser.h"

namespace plat::gdi {

struct WindowSurfaces::Impl {
  std::unordered_map<HWND, std::shared_ptr<Bitmap>> surfaces;
  unsigned lookups = 0;
};

WindowSurfaces& WindowSurfaces::get() {
  static WindowSurfaces s;
  return s;
}

WindowSurfaces::Impl& WindowSurfaces::impl() const {
  static Impl impl;
  return impl;
}

std::shared_ptr<Bitmap> WindowSurfaces::surfaceFor(HWND hwnd) {
  auto lock = GdiLock();
  Impl& m = impl();
  // Windows go away without telling us; forget their surfaces now and then.
  if (++m.lookups % 256 == 0) {
    for (auto it = m.surfaces.begin(); it != m.surfaces.end();) {
      it = IsWindow(it->first) ? std::next(it) : m.surfaces.erase(it);
    }
  }
  RECT client;
  if (!IsWindow(hwnd) || !GetClientRect(hwnd, &client)) {
    m.surfaces.erase(hwnd);
    return nullptr;
  }
  const int w = std::max<LONG>(1, client.right - client.left);
  const int h = std::max<LONG>(1, client.bottom - client.top);
  auto& slot = m.surfaces[hwnd];
  if (!slot || slot->width() != w || slot->height() != h) {
    auto fresh = std::make_shared<Bitmap>(w, h, false);
    fresh->fill(kWhitePixel);
    if (slot) {
      const int cw = std::min(w, slot->width()), ch = std::min(h, slot->height());
      for (int y = 0; y < ch; ++y) std::copy_n(slot->row(y), cw, fresh->row(y));
    }
    slot = fresh;
  }
  return slot;
}

std::shared_ptr<Bitmap> WindowSurfaces::existing(HWND hwnd) const {
  auto lock = GdiLock();
  auto it = impl().surfaces.find(hwnd);
  return it == impl().surfaces.end() ? nullptr : it->second;
}

void WindowSurfaces::drop(HWND hwnd) {
  auto lock = GdiLock();
  impl().surfaces.erase(hwnd);
}

void WindowSurfaces::clear() {
  auto lock = GdiLock();
  impl().surfaces.clear();
}

}  // namespace plat::gdi
