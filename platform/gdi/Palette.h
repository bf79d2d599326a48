// A logical palette. Our surfaces are true colour, so palettes only answer for their entries.
#pragma once

#include <vector>

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

namespace plat::gdi {

class Palette : public GdiObject {
 public:
  DWORD type() const override { return OBJ_PAL; }
  std::vector<PALETTEENTRY> entries;
};

}  // namespace plat::gdi
