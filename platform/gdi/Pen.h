// A pen: style, width and colour. Styled pens (dash, dot) are cosmetic: one pixel wide.
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/WinGdi.h"

namespace plat::gdi {

class Pen : public GdiObject {
 public:
  Pen(int style, int width, COLORREF color) : style(style & PS_STYLE_MASK), width(width), color(color) {}
  DWORD type() const override { return OBJ_PEN; }
  bool isNull() const { return style == PS_NULL; }
  // Pixels of the pen drawn across a line (at least 1).
  int lineWidth() const { return (style == PS_SOLID || style == PS_INSIDEFRAME) && width > 1 ? width : 1; }

  int style;
  int width;
  COLORREF color;
  bool dcPen = false;  // DC_PEN: the colour is the DC's pen colour
};

}  // namespace plat::gdi
