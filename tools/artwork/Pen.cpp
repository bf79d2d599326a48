/*
 * Turns simple geometry into cairo paths and paints them, from plain rectangles, circles and
 * polylines up to composed shapes such as gears and locks. The larger shapes call the basic ones
 * and rely on paint order, with later parts covering the joins of earlier ones. Colour, line
 * width, cap and join live in the cairo context and mostly stay changed after a call, so a caller
 * that strokes its own path must set them after using a helper. Since y points down, growing
 * angles turn clockwise on screen.
 */
#include <initializer_list>

#include "tools/artwork/Pen.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
double Rad(double degrees) { return degrees * kPi / 180.0; }
}  // namespace

void Color(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

// Adds a closed outline without painting it or clearing the path already there. The straight sides
// come from cairo_arc, which joins each arc to the previous point. Keep r within half of w and h;
// 0 gives square corners.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, Rad(-90), 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, Rad(90));
  cairo_arc(cr, x + r, y + h - r, r, Rad(90), Rad(180));
  cairo_arc(cr, x + r, y + r, r, Rad(180), Rad(270));
  cairo_close_path(cr);
}

void FillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c) {
  RoundRect(cr, x, y, w, h, r);
  Color(cr, c);
  cairo_fill(cr);
}

void FillCircle(cairo_t* cr, double cx, double cy, double r, Rgb c) {
  // Starts a separate subpath, so no line is drawn from an earlier current point to the circle.
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  Color(cr, c);
  cairo_fill(cr);
}

// n counts points, not numbers, so pts must hold 2 * n values and at least one point. Any
// unfinished path is dropped.
void Stroke(cairo_t* cr, const double* pts, int n, double width, Rgb c) {
  cairo_new_path(cr);
  cairo_move_to(cr, pts[0], pts[1]);
  for (int i = 1; i < n; ++i) cairo_line_to(cr, pts[2 * i], pts[2 * i + 1]);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Color(cr, c);
  cairo_stroke(cr);
}

void CenteredText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb c) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text, &ext);
  // The bearings are the offsets from the text origin to the ink. For ink 10 wide with a bearing
  // of 1 and cx = 16, the origin is 10 and the ink runs from 11 to 21.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  Color(cr, c);
  cairo_show_text(cr, text);
  // Showing text leaves a current point behind it; without this, a following arc would be joined
  // to it by a line.
  cairo_new_path(cr);
}

void WifiArcs(cairo_t* cr, double cx, double cy, double scale, Rgb c) {
  FillCircle(cr, cx, cy, 2.2 * scale, c);
  cairo_set_line_width(cr, 2.6 * scale);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Color(cr, c);
  for (double r : {6.5, 11.5}) {
    cairo_new_path(cr);
    // This is the quarter turn centred on straight up, so the waves fan out above the dot.
    cairo_arc(cr, cx, cy, r * scale, Rad(-135), Rad(-45));
    cairo_stroke(cr);
  }
}

void CircularArrows(cairo_t* cr, double cx, double cy, double r, double width, Rgb c) {
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Color(cr, c);
  // The two arcs start half a turn apart and cover 125 degrees each, leaving 55 degrees between
  // them for a head and a gap.
  for (double start : {200.0, 20.0}) {
    const double end = start + 125;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, Rad(start), Rad(end));
    cairo_stroke(cr);
    // The head: a triangle at the arc's end, pointing along the turn.
    const double a = Rad(end);
    const double hx = cx + r * std::cos(a), hy = cy + r * std::sin(a);
    // The direction in which the angle grows: at angle 0 it is (0, 1), downwards on screen.
    const double tx = -std::sin(a), ty = std::cos(a);  // tangent
    const double nx = std::cos(a), ny = std::sin(a);   // normal
    const double len = width * 1.6, half = width * 1.25;
    cairo_move_to(cr, hx + tx * len, hy + ty * len);
    cairo_line_to(cr, hx + nx * half, hy + ny * half);
    cairo_line_to(cr, hx - nx * half, hy - ny * half);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
}

void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, Rgb c, Rgb hole) {
  Color(cr, c);
  const double tooth = r * 0.32;
  for (int i = 0; i < teeth; ++i) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 2 * kPi * i / teeth);
    // Before rotation the tooth points up. It reaches inwards to 0.76 r, under the disc of 0.82 r
    // painted later, so no seam shows; its outer end is near 1.18 r.
    RoundRect(cr, -tooth / 2, -r - tooth * 0.55, tooth, tooth * 1.3, tooth * 0.25);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  FillCircle(cr, cx, cy, r * 0.82, c);
  FillCircle(cr, cx, cy, r * 0.36, hole);
}

void Padlock(cairo_t* cr, double x, double y, double w, double h, bool open, Rgb c) {
  const double bodyTop = y + h * 0.45;
  const double sr = w * 0.3;  // shackle radius
  // An open lock has its shackle moved right and its left leg ended above the body, while the
  // right leg still comes down to it.
  const double scx = x + w / 2 + (open ? w * 0.22 : 0);
  cairo_set_line_width(cr, std::max(1.2, w * 0.16));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  Color(cr, c);
  cairo_new_path(cr);
  cairo_move_to(cr, scx - sr, bodyTop + (open ? -h * 0.12 : 0));
  cairo_arc(cr, scx, y + sr + 0.6, sr, Rad(180), Rad(360));
  cairo_line_to(cr, scx + sr, bodyTop);
  cairo_stroke(cr);
  // Painted last so that the body covers the flat ends of the shackle.
  FillRoundRect(cr, x, bodyTop, w, y + h - bodyTop, w * 0.14, c);
}

void Key(cairo_t* cr, double x, double y, double scale, Rgb c) {
  // A ring at (x, y) with the shaft to the right; 16 units long at scale 1.
  Color(cr, c);
  cairo_set_line_width(cr, 2.2 * scale);
  cairo_new_path(cr);
  cairo_arc(cr, x, y, 3.4 * scale, 0, 2 * kPi);
  cairo_stroke(cr);
  // The shaft begins on the ring's centre line; its round cap ends at the ring's inner edge, so
  // the hole stays clear.
  const double pts[] = {x + 3.4 * scale, y, x + 12.5 * scale, y};
  Stroke(cr, pts, 2, 2.2 * scale, c);
  const double t1[] = {x + 9.5 * scale, y, x + 9.5 * scale, y + 3.2 * scale};
  const double t2[] = {x + 12.5 * scale, y, x + 12.5 * scale, y + 2.4 * scale};
  Stroke(cr, t1, 2, 2.0 * scale, c);
  Stroke(cr, t2, 2, 2.0 * scale, c);
}

void Tick(cairo_t* cr, double x, double y, double size, double width, Rgb c) {
  // The corners are fractions of a box whose top left is (x, y); the stroke reaches half its width
  // beyond them.
  const double pts[] = {x, y + size * 0.52, x + size * 0.36, y + size * 0.86, x + size, y + size * 0.1};
  Stroke(cr, pts, 3, width, c);
}

}  // namespace art
