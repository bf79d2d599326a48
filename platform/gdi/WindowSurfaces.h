// Every window has a backing surface of its client size; window DCs draw into it and the
// display composes them. Surfaces follow the window's size (content kept at the top left)
// and are dropped with the window. A child window shares its parent's pixels as on the
// platform's screen: what a child does not paint over shows what its parent painted there.
// A top-level window's composed image is kept too, so composing it again reuses its memory.
#pragma once

#include <memory>
#include <optional>

#include "platform/base/WinTypes.h"
#include "platform/gdi/Bitmap.h"

namespace plat::gdi {

class WindowSurfaces {
 public:
  static WindowSurfaces& get();
  // The window's surface at its current client size; null for an invalid window.
  std::shared_ptr<Bitmap> surfaceFor(HWND hwnd);
  // Before a child paints: its surface inside rect (client coordinates) takes the pixels its
  // parent's surface has under it, so a child that draws no background shows the parent.
  // The pixels are taken when the surface is next used (drawn on, read or composed) or at
  // the end of the paint, unless a fill that covers all of that area comes first
  // (coveredUnder): a window that paints its whole background needs none of them.
  void showParentUnder(HWND child, const RECT& rect);
  // The area (client coordinates) still to take the parent's pixels, if any.
  std::optional<RECT> pendingUnder(HWND child) const;
  // A fill is to paint over all of pendingUnder: the parent's pixels are not taken.
  void coveredUnder(HWND child);
  // The end of a paint: the parent's pixels are taken now if nothing drew since it began.
  void settleUnder(HWND child);
  // The kept canvas a window is composed on, at width x height.
  // made (when given) says whether it was made now, holding nothing composed before.
  std::shared_ptr<Bitmap> canvasFor(HWND hwnd, int width, int height, bool* made = nullptr);
  void drop(HWND hwnd);
  void clear();

 private:
  WindowSurfaces() = default;
  // The surface at the window's client size, without taking pending parent pixels.
  std::shared_ptr<Bitmap> slotFor(HWND hwnd);
  void takeParentUnder(HWND child, const RECT& rect);
  struct Impl;
  Impl& impl() const;
};

}  // namespace plat::gdi
