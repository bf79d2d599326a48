/*
 * Draws the stock icons with cairo on request and turns the result into an Icon. MakeSystemIcon
 * checks the id, has Paint draw on a transparent surface, then copies the pixels one by one,
 * changing cairo's premultiplied colours into plain ones. Each successful call builds a new icon;
 * nothing is cached here. The shapes use fixed coordinates made for 32 by 32, so kSize can't be
 * changed alone.
 */
#include "platform/gdi/SystemIcons.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::gdi {
namespace {

constexpr int kSize = 32;

void Disc(cairo_t* cr, double r, double g, double b) {
  // Half of the one pixel rim lies outside the radius, so the disc reaches 15 from the centre and
  // stays within 1 to 31. The fill keeps the path for the stroke that follows.
  cairo_arc(cr, 16, 16, 14.5, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, r * 0.6, g * 0.6, b * 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
}

void Paint(int id, cairo_t* cr) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  switch (id) {
    case 32513: {  // error: a red disc with a white cross
      Disc(cr, 0.86, 0.1, 0.1);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 3.5);
      cairo_move_to(cr, 10.5, 10.5);
      cairo_line_to(cr, 21.5, 21.5);
      cairo_move_to(cr, 21.5, 10.5);
      cairo_line_to(cr, 10.5, 21.5);
      cairo_stroke(cr);
      break;
    }
    case 32515: {  // warning: a yellow triangle with an exclamation mark
      cairo_move_to(cr, 16, 2);
      cairo_line_to(cr, 30.5, 28.5);
      cairo_line_to(cr, 1.5, 28.5);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 1, 0.85, 0.1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.4, 0.3, 0);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 3);
      cairo_move_to(cr, 16, 10);
      cairo_line_to(cr, 16, 19);
      cairo_stroke(cr);
      cairo_arc(cr, 16, 24, 1.8, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    }
    case 32516: {  // information: a blue disc with an "i"
      Disc(cr, 0.15, 0.35, 0.85);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_arc(cr, 16, 9.5, 2, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_set_line_width(cr, 3.5);
      cairo_move_to(cr, 16, 14);
      cairo_line_to(cr, 16, 24);
      cairo_stroke(cr);
      break;
    }
    case 32514: {  // question: a blue disc with a "?"
      Disc(cr, 0.15, 0.35, 0.85);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_set_line_width(cr, 3);
      // The hook of the question mark: from the left end at (11,12) clockwise over the top to
      // about (18.9,16), from where the line leads to the stem's foot at (16,19).
      cairo_arc(cr, 16, 12, 5, M_PI, 2.3 * M_PI);
      cairo_line_to(cr, 16, 19);
      cairo_stroke(cr);
      cairo_arc(cr, 16, 24, 1.8, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    }
    default: {  // application: a window with a caption
      cairo_rectangle(cr, 2.5, 4.5, 27, 23);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      cairo_rectangle(cr, 3, 5, 26, 5);
      cairo_set_source_rgb(cr, 0.04, 0.14, 0.42);
      cairo_fill(cr);
      break;
    }
  }
}

}  // namespace

std::shared_ptr<Icon> MakeSystemIcon(int id) {
  // Both ends of this range, 32512 and 32517, have no case of their own in Paint and get the
  // window drawing.
  if (id < 32512 || id > 32517) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
  cairo_t* cr = cairo_create(s);
  Paint(id, cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  auto icon = std::make_shared<Icon>(kSize, kSize);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      Pixel p;
      std::memcpy(&p, data + y * stride + x * 4, 4);
      const unsigned a = p >> 24;
      if (a != 0 && a != 255) {
        // Undoes the premultiplication, rounded to nearest: a stored 64 at alpha 128 gives (64 *
        // 255 + 64) / 128 = 128. Alpha 0 is kept out because it would divide by zero, and 255
        // needs no change.
        auto un = [&](int shift) { return std::min<unsigned>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift; };
        p = (a << 24) | un(16) | un(8) | un(0);
      }
      icon->argb[static_cast<size_t>(y) * kSize + x] = p;
    }
  }
  cairo_surface_destroy(s);
  icon->shared = true;
  return icon;
}

}  // namespace plat::gdi
