// Every window has a backing surface of its client size; window DCs draw into it and the
// display composes them. Surfaces follow the window's size (content kept at the top left)
// and are dropped with the window. A child window shares its parent's pixels as on the
// platform's screen: what a child does not paint over shows what its parent painted there.
// A top-level window's composed image is kept too, so composing it again reuses its memory.
#pragma once

#include <memory>

#include "platform/base/WinTypes.h"
#include "platform/gdi/Bitmap.h"

namespace plat::gdi {

class WindowSurfaces {
 public:
  static WindowSurfaces& get();
  // The window's surface at its current client size; null for an invalid window.
  std::shared_ptr<Bitmap> surfaceFor(HWND hwnd);
  // The surface as it is, without resizing (null if the window never drew).
  std::shared_ptr<Bitmap> existing(HWND hwnd) const;
  // Before a child paints: its surface inside rect (client coordinates) takes the pixels its
  // parent's surface has under it, so a child that draws no background shows the parent.
  void showParentUnder(HWND child, const RECT& rect);
  // The kept canvas a window is composed on, at width x height.
  // made (when given) says whether it was made now, holding nothing composed before.
  std::shared_ptr<Bitmap> canvasFor(HWND hwnd, int width, int height, bool* made = nullptr);
  void drop(HWND hwnd);
  void clear();

 private:
  WindowSurfaces() = default;
  struct Impl;
  Impl& impl() const;
};

}  // namespace plat::gdi
