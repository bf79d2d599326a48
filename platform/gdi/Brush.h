// A brush: solid, hollow, hatched or a pattern bitmap. Patterns are tiled from the device
// origin; a monochrome pattern takes the DC's text colour for its black pixels and the
// background colour for its white ones, as the platform paints them.
#pragma once

#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

namespace plat::gdi {

class Bitmap;

class Brush : public GdiObject {
 public:
  static Brush solid(COLORREF color);
  static Brush hollow();
  static Brush hatch(int style, COLORREF color);
  static Brush pattern(const Bitmap& bitmap);

  DWORD type() const override { return OBJ_BRUSH; }
  bool isNull() const { return style == BS_NULL; }
  // The brush's pixel at device (x, y) for a DC with these text and background colours.
  Pixel pixelAt(int x, int y, Pixel text, Pixel bk, bool destMono) const;

  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatchStyle = 0;
  bool dcBrush = false;  // DC_BRUSH: the colour is the DC's brush colour
  // Pattern: pixels row by row; monoPattern: black/white cells map to text/background.
  int patW = 0;
  int patH = 0;
  bool monoPattern = false;
  std::vector<Pixel> pat;
};

}  // namespace plat::gdi
