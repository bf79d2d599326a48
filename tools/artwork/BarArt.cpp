// The page bar's icons: a rounded tile in the program's blue with a white glyph. The bar shows
// a grey copy of each while the pointer is elsewhere, so the glyph must read by shape alone.
#include <cmath>

#include <initializer_list>

#include "tools/artwork/Drawings.h"
#include "tools/artwork/Pen.h"

namespace art {

namespace {

// The full value matters because the sweeps below are built from multiples of it in radians.
constexpr double kPi = 3.14159265358979323846;

// The square runs from 2 to 30 on both axes, which leaves a margin of 2 units in the 32-unit box.
// It must be painted before the glyph, since later shapes cover earlier ones.
void Tile(cairo_t* cr, Rgb colour) { FillRoundRect(cr, 2, 2, 28, 28, 7, colour); }

// The sign of dir mirrors the glyph about x = 16. With 1 the x values are 19.5, 12.5, 19.5 and the
// point faces left; with -1 they are 12.5, 19.5, 12.5 and it faces right.
void Chevron(cairo_t* cr, double dir) {
  Tile(cr, kBlue);
  const double pts[] = {16 + 3.5 * dir, 9, 16 - 3.5 * dir, 16, 16 + 3.5 * dir, 23};
  Stroke(cr, pts, 3, 3.2, kWhite);
}

// Draws the glyph alone, so the caller must lay its tile first; the tile's colour is what tells
// the on and off icons apart.
void Power(cairo_t* cr) {
  cairo_set_line_width(cr, 2.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color(cr, kWhite);
  cairo_new_path(cr);
  // Angles grow clockwise on screen because y points down. The arc therefore starts 0.75 rad past
  // the top and stops 0.75 rad short of it, leaving a gap of 1.5 rad for the upright bar.
  cairo_arc(cr, 16, 17, 7.5, -kPi / 2 + 0.75, 3 * kPi / 2 - 0.75);
  cairo_stroke(cr);
  const double bar[] = {16, 7.5, 16, 16};
  Stroke(cr, bar, 2, 2.8, kWhite);
}

}  // namespace

void BarStatus(cairo_t* cr) {
  Tile(cr, kBlue);
  const double pts[] = {7, 17, 11, 17, 13.5, 10, 18, 23, 20.5, 15, 25, 15};
  Stroke(cr, pts, 6, 2.6, kWhite);
}

void BarNetwork(cairo_t* cr) {
  Tile(cr, kBlue);
  WifiArcs(cr, 16, 23, 1.0, kWhite);
}

void BarProfile(cairo_t* cr) {
  Tile(cr, kBlue);
  FillRoundRect(cr, 6.5, 9, 19, 14, 2.5, kWhite);
  FillCircle(cr, 11.5, 14, 2.3, kBlue);
  cairo_new_path(cr);
  // From pi to two pi is the upper half of the circle, and the fill closes it with a straight edge
  // along y = 20.5.
  cairo_arc(cr, 11.5, 20.5, 3.6, kPi, 2 * kPi);
  Color(cr, kBlue);
  cairo_fill(cr);
  for (double y : {13.0, 16.5, 20.0}) {
    // The last line is 3.5 units long instead of 5.5. The exact comparison holds because y is that
    // same literal from the list.
    const double line[] = {17, y, y == 20.0 ? 20.5 : 22.5, y};
    Stroke(cr, line, 2, 1.8, kBlue);
  }
}

void BarAdvanced(cairo_t* cr) {
  Tile(cr, kBlue);
  // The centre is painted in the tile's blue rather than cut out, so it must change along with the
  // tile.
  Gear(cr, 16, 16, 8.2, 8, kWhite, kBlue);
}

void BarWmm(cairo_t* cr) {
  Tile(cr, kBlue);
  // Traffic lanes of different priority, the top one carrying a play mark.
  cairo_new_path(cr);
  cairo_move_to(cr, 9, 8.5);
  cairo_line_to(cr, 9, 17.5);
  cairo_line_to(cr, 17, 13);
  cairo_close_path(cr);
  Color(cr, kWhite);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1.5);
  // The path is kept so that the 1.5-unit outline with round joins can soften the triangle's
  // corners.
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
  const double l1[] = {19.5, 13, 23.5, 13};
  const double l2[] = {9, 21.5, 23.5, 21.5};
  Stroke(cr, l1, 2, 2.4, kWhite);
  Stroke(cr, l2, 2, 2.4, kWhite);
}

void BarWps(cairo_t* cr) {
  Tile(cr, kBlue);
  CircularArrows(cr, 16, 16, 7.5, 2.6, kWhite);
}

void BarSso(cairo_t* cr) {
  Tile(cr, kBlue);
  Key(cr, 10.5, 16, 1.15, kWhite);
}

void Bar11n(cairo_t* cr) {
  Tile(cr, kBlue);
  CenteredText(cr, "n", 14.5, 17.5, 20, kWhite);
  cairo_set_line_width(cr, 1.8);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color(cr, kWhite);
  for (double r : {3.0, 6.0}) {
    cairo_new_path(cr);
    // A quarter turn from straight up to the right, so the waves leave the letter's upper right
    // corner. The larger one reaches x = 27, still inside the tile.
    cairo_arc(cr, 21, 12, r, -kPi / 2, 0);
    cairo_stroke(cr);
  }
}

void BarRadioOn(cairo_t* cr) {
  Tile(cr, kGreen);
  Power(cr);
}

void BarRadioOff(cairo_t* cr) {
  Tile(cr, kGrey);
  Power(cr);
}

void BarAbout(cairo_t* cr) {
  Tile(cr, kBlue);
  FillCircle(cr, 16, 10, 2.2, kWhite);
  FillRoundRect(cr, 14.4, 14, 3.2, 10, 1.4, kWhite);
}

void BarHelp(cairo_t* cr) {
  Tile(cr, kBlue);
  CenteredText(cr, "?", 16, 16, 19, kWhite);
}

void BarScrollLeft(cairo_t* cr) { Chevron(cr, 1); }
void BarScrollRight(cairo_t* cr) { Chevron(cr, -1); }

}  // namespace art
