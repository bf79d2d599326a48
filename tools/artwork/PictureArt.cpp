// The pages' pictures: the adapter itself on the About page and a settings motif on the
// Advanced page. Both pages draw them with the dialog face colour as the transparent colour.
#include <initializer_list>

#include "tools/artwork/Drawings.h"
#include "tools/artwork/Pen.h"

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void PictureAdvanced(cairo_t* cr) {
  Gear(cr, 52, 56, 30, 10, kBlue, Hex(0xECE9D8));
  Gear(cr, 92, 30, 16, 8, kGrey, Hex(0xECE9D8));
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color(cr, kGreen);
  for (double r : {10.0, 19.0}) {
    cairo_new_path(cr);
    cairo_arc(cr, 92, 86, r, -kPi * 0.85, -kPi * 0.15);
    cairo_stroke(cr);
  }
  FillCircle(cr, 92, 86, 4, kGreen);
}

void PictureAdapter(cairo_t* cr) {
  // Plug, body with its label band and activity light, then the radio waves it sends.
  FillRoundRect(cr, 8, 52, 30, 26, 3, Hex(0xB8C0CC));
  FillRoundRect(cr, 14, 58, 8, 5, 1, kSlate);
  FillRoundRect(cr, 24, 58, 8, 5, 1, kSlate);
  FillRoundRect(cr, 34, 44, 104, 42, 10, kSlate);
  FillRoundRect(cr, 34, 58, 104, 14, 0, kBlue);
  CenteredText(cr, "11n", 86, 65, 11, kWhite);
  FillCircle(cr, 126, 52, 3, Hex(0x5BE38F));
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color(cr, kBlue);
  for (double r : {12.0, 24.0, 36.0}) {
    cairo_new_path(cr);
    cairo_arc(cr, 140, 44, r, -kPi * 0.5, 0);
    cairo_stroke(cr);
  }
}

}  // namespace art
