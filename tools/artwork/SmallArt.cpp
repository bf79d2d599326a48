// Small images of the owner-drawn controls: check and radio marks, the drop-down arrow, the
// drawer's chevrons, the message box's information sign and the menu's connected mark.
#include <cmath>

#include "tools/artwork/Drawings.h"
#include "tools/artwork/Pen.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// With edges on half pixels, the 1-pixel outline covers whole pixels (2 to 3 at the left) and
// stays sharp at 16 x 16.
void Box(cairo_t* cr, Rgb fill, Rgb edge) {
  RoundRect(cr, 2.5, 2.5, 11, 11, 2.5);
  Color(cr, fill);
  // Keeps the path so that the outline below follows the same shape.
  cairo_fill_preserve(cr);
  Color(cr, edge);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

// The inside is white in both states; RadioOn adds its dot afterwards, which this fill would
// otherwise cover.
void Ring(cairo_t* cr, double width, Rgb edge) {
  cairo_new_path(cr);
  cairo_arc(cr, 8, 8, 5.5, 0, 2 * kPi);
  Color(cr, kWhite);
  cairo_fill_preserve(cr);
  Color(cr, edge);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

}  // namespace

void CheckOff(cairo_t* cr) { Box(cr, kWhite, kGrey); }

void CheckOn(cairo_t* cr) {
  // Edge and fill share one colour, so the checked box reads as a solid tile under the white tick.
  Box(cr, kBlue, kBlue);
  Tick(cr, 5, 5, 6.2, 1.8, kWhite);
}

void RadioOff(cairo_t* cr) { Ring(cr, 1, kGrey); }

void RadioOn(cairo_t* cr) {
  Ring(cr, 1.5, kBlue);
  FillCircle(cr, 8, 8, 2.8, kBlue);
}

void DropArrow(cairo_t* cr) {
  const double pts[] = {4.5, 6.5, 8, 10, 11.5, 6.5};
  Stroke(cr, pts, 3, 2, kSlate);
}

// Points up, and is DrawerMore mirrored about y = 4, the middle of the 8-pixel height: 5.8 pairs
// with 2.2 and 2.3 with 5.7. Move both together.
void DrawerLess(cairo_t* cr) {
  const double pts[] = {4.5, 5.8, 8, 2.3, 11.5, 5.8};
  Stroke(cr, pts, 3, 1.8, kSlate);
}

void DrawerMore(cairo_t* cr) {
  const double pts[] = {4.5, 2.2, 8, 5.7, 11.5, 2.2};
  Stroke(cr, pts, 3, 1.8, kSlate);
}

void Information(cairo_t* cr) {
  FillCircle(cr, 16, 16, 14.5, kBlue);
  FillCircle(cr, 16, 9.5, 2.4, kWhite);
  FillRoundRect(cr, 14.2, 13.5, 3.6, 11.5, 1.6, kWhite);
}

void Credential(cairo_t* cr) {
  FillRoundRect(cr, 0.5, 3.5, 15, 10, 2, kBlue);
  FillCircle(cr, 5, 8.5, 2.2, kWhite);
  const double l1[] = {9, 7, 13, 7};
  const double l2[] = {9, 10, 12, 10};
  Stroke(cr, l1, 2, 1.4, kWhite);
  Stroke(cr, l2, 2, 1.4, kWhite);
}

void CredentialUsed(cairo_t* cr) {
  FillCircle(cr, 8, 8, 7.2, kGreen);
  Tick(cr, 4.3, 4.6, 7.4, 1.9, kWhite);
}

void ConnectedMark(cairo_t* cr) {
  // A radius of 6 around 6.5 leaves half a pixel free on each side of the 13-pixel image.
  FillCircle(cr, 6.5, 6.5, 6, kGreen);
  Tick(cr, 3.4, 3.6, 6.2, 1.7, kWhite);
}

}  // namespace art
