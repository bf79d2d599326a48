// An icon or cursor: straight (not premultiplied) ARGB pixels, alpha in the top byte.
// Icons made from a colour bitmap and an AND mask take full alpha where the mask is black.
#pragma once

#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObject.h"

namespace plat::gdi {

inline constexpr DWORD kObjIcon = 0x1001;  // not an OBJ_ value: GetObjectType says 0

class Icon : public GdiObject {
 public:
  Icon(int width, int height) : width(width), height(height), argb(static_cast<size_t>(width) * height, 0) {}
  DWORD type() const override { return kObjIcon; }
  Pixel at(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
  static BYTE alphaOf(Pixel p) { return static_cast<BYTE>(p >> 24); }

  int width;
  int height;
  std::vector<Pixel> argb;
  bool isIcon = true;
  DWORD xHotspot = 0;
  DWORD yHotspot = 0;
  bool shared = false;  // LR_SHARED / system icons: DestroyIcon leaves them
  int resourceId = 0;   // the program resource it was loaded from; 0 for any other icon
};

}  // namespace plat::gdi
