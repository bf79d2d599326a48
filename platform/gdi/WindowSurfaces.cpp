/*
 * Keeps three maps keyed by window handle: the surfaces, the composing canvases and the areas that
 * still wait for their parent's pixels. A request for a surface first settles such an area by
 * copying from the parent, then finds or resizes the bitmap. The public calls that touch the maps
 * hold GdiLock, and some take it again while holding it, so the lock must be recursive. Entries of
 * destroyed windows are swept out when a surface is next looked up.
 */
#include "platform/gdi/WindowSurfaces.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "platform/gdi/GdiTable.h"
#include "platform/user/UserSeams.h"
#include "platform/user/WinUser.h"

namespace plat::gdi {

struct WindowSurfaces::Impl {
  std::unordered_map<HWND, std::shared_ptr<Bitmap>> surfaces;
  std::unordered_map<HWND, std::shared_ptr<Bitmap>> canvases;
  std::uint64_t destroyedSeen = 0;  // DestroyedWindowCount() at the last sweep
  // Children whose surfaces are still to take their parent's pixels there (client coordinates).
  std::unordered_map<HWND, RECT> under;
};

WindowSurfaces& WindowSurfaces::get() {
  static WindowSurfaces s;
  return s;
}

// All state is in this one function-local object, which is why a const method can still reach maps
// it may change.
WindowSurfaces::Impl& WindowSurfaces::impl() const {
  static Impl impl;
  return impl;
}

std::shared_ptr<Bitmap> WindowSurfaces::surfaceFor(HWND hwnd) {
  auto lock = GdiLock();
  Impl& m = impl();
  if (!m.under.empty()) {
    auto pending = m.under.find(hwnd);
    if (pending != m.under.end()) {
      // The area is copied out and its entry erased before the copy runs: erasing invalidates the
      // iterator, and the request must count as served once.
      const RECT rect = pending->second;
      m.under.erase(pending);
      takeParentUnder(hwnd, rect);
    }
  }
  return slotFor(hwnd);
}

std::shared_ptr<Bitmap> WindowSurfaces::slotFor(HWND hwnd) {
  Impl& m = impl();
  // Windows go away without telling us; forget their surfaces once some went.
  if (const std::uint64_t destroyed = DestroyedWindowCount(); destroyed != m.destroyedSeen) {
    m.destroyedSeen = destroyed;
    for (auto* kept : {&m.surfaces, &m.canvases}) {
      for (auto it = kept->begin(); it != kept->end();) {
        // erase returns the next valid iterator; advancing an erased one would be undefined.
        it = IsWindow(it->first) ? std::next(it) : kept->erase(it);
      }
    }
    for (auto it = m.under.begin(); it != m.under.end();) it = IsWindow(it->first) ? std::next(it) : m.under.erase(it);
  }
  SIZE client;
  if (!ClientSizeOf(hwnd, client)) {
    m.surfaces.erase(hwnd);
    return nullptr;
  }
  // An empty client area still gets a 1 x 1 bitmap.
  const int w = std::max<LONG>(1, client.cx);
  const int h = std::max<LONG>(1, client.cy);
  auto& slot = m.surfaces[hwnd];
  if (!slot || slot->width() != w || slot->height() != h) {
    // Going from 100 x 50 to 80 x 60 copies 80 pixels of each of 50 rows and leaves the last 10
    // rows white. Holders of the old pointer keep the old bitmap.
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

void WindowSurfaces::showParentUnder(HWND child, const RECT& rect) {
  auto lock = GdiLock();
  if (!(GetWindowLongA(child, GWL_STYLE) & WS_CHILD) || !GetParent(child)) return;
  // slotFor leaves an earlier pending area pending, where surfaceFor would take its pixels now.
  auto surface = slotFor(child);
  if (!surface) return;
  RECT area;
  const RECT whole{0, 0, surface->width(), surface->height()};
  if (!IntersectRect(&area, &rect, &whole)) return;
  Impl& m = impl();
  auto [at, added] = m.under.try_emplace(child, area);
  // One rectangle is kept per child, so a second area widens it to the bounding box of both.
  if (!added) UnionRect(&at->second, &at->second, &area);
}

std::optional<RECT> WindowSurfaces::pendingUnder(HWND child) const {
  auto lock = GdiLock();
  const Impl& m = impl();
  auto at = m.under.find(child);
  if (at == m.under.end()) return std::nullopt;
  return at->second;
}

void WindowSurfaces::coveredUnder(HWND child) {
  auto lock = GdiLock();
  impl().under.erase(child);
}

void WindowSurfaces::settleUnder(HWND child) {
  auto lock = GdiLock();
  if (impl().under.count(child)) surfaceFor(child);
}

void WindowSurfaces::takeParentUnder(HWND child, const RECT& rect) {
  HWND parent = GetParent(child);
  if (!parent) return;
  // Going through surfaceFor settles the parent's own pending area first, so pixels come down from
  // the grandparent in order. The child uses slotFor, which does not come back here.
  auto under = surfaceFor(parent);
  auto surface = slotFor(child);
  if (!under || !surface) return;
  POINT offset{0, 0};
  MapWindowPoints(child, parent, &offset, 1);
  RECT area;
  const RECT whole{0, 0, surface->width(), surface->height()};
  if (!IntersectRect(&area, &rect, &whole)) return;
  // Only what lies on the parent's surface; a child reaching past it keeps its own pixels.
  const RECT parentArea{-offset.x, -offset.y, under->width() - offset.x, under->height() - offset.y};
  if (!IntersectRect(&area, &area, &parentArea)) return;
  for (int y = area.top; y < area.bottom; ++y) {
    const Pixel* from = under->row(y + offset.y) + area.left + offset.x;
    std::copy(from, from + (area.right - area.left), surface->row(y) + area.left);
  }
}

std::shared_ptr<Bitmap> WindowSurfaces::canvasFor(HWND hwnd, int width, int height, bool* made) {
  auto lock = GdiLock();
  auto& slot = impl().canvases[hwnd];
  const bool fresh = !slot || slot->width() != width || slot->height() != height;
  if (fresh) slot = std::make_shared<Bitmap>(width, height, false);
  if (made) *made = fresh;
  return slot;
}

void WindowSurfaces::drop(HWND hwnd) {
  auto lock = GdiLock();
  impl().under.erase(hwnd);
  impl().surfaces.erase(hwnd);
  impl().canvases.erase(hwnd);
}

void WindowSurfaces::clear() {
  auto lock = GdiLock();
  impl().under.clear();
  impl().surfaces.clear();
  impl().canvases.clear();
}

}  // namespace plat::gdi
