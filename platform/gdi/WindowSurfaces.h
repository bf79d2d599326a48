// Every window has a backing surface of its client size; window DCs draw into it and the
// display composes them. Surfaces follow the window's size (content kept at the top left)
// and are dropped with the window.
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
  void drop(HWND hwnd);
  void clear();

 private:
  WindowSurfaces() = default;
  struct Impl;
  Impl& impl() const;
};

}  // namespace plat::gdi
