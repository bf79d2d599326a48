// An image list: equal-sized images kept as straight ARGB (masked images take alpha from
// their mask), drawn over the DC with their transparency, or on the list's background
// colour when one is set.
#pragma once

#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

namespace plat::gdi {

inline constexpr DWORD kObjImageList = 0x1002;

class ImageList : public GdiObject {
 public:
  ImageList(int cx, int cy, UINT flags) : cx(cx), cy(cy), flags(flags) {}
  DWORD type() const override { return kObjImageList; }

  int cx;
  int cy;
  UINT flags;
  COLORREF bk = CLR_NONE;
  std::vector<std::vector<Pixel>> images;  // cx * cy straight ARGB each
};

}  // namespace plat::gdi
