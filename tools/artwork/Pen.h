// Drawing helpers shared by every piece of the program's artwork: one palette and a few shapes,
// so that icons drawn in different files keep one look (flat fills, rounded corners, white
// glyphs on coloured tiles).
#pragma once

#include <cairo.h>

#include <cstdint>

namespace art {

struct Rgb {
  double r, g, b;
};

constexpr Rgb Hex(std::uint32_t v) {
  return {((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0};
}

// The palette. Status colours follow the usual traffic-light reading.
inline constexpr Rgb kBlue = Hex(0x2F80ED);
inline constexpr Rgb kBlueDark = Hex(0x1C5DB8);
inline constexpr Rgb kGreen = Hex(0x27AE60);
inline constexpr Rgb kAmber = Hex(0xF2A516);
inline constexpr Rgb kRed = Hex(0xE5484D);
inline constexpr Rgb kViolet = Hex(0x8E5CD9);
inline constexpr Rgb kSlate = Hex(0x334155);
inline constexpr Rgb kGrey = Hex(0x8A94A6);
inline constexpr Rgb kGreyLight = Hex(0xC9D0DA);
inline constexpr Rgb kWhite = Hex(0xFFFFFF);

void Color(cairo_t* cr, Rgb c, double alpha = 1.0);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void FillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c);
void FillCircle(cairo_t* cr, double cx, double cy, double r, Rgb c);
// A polyline through n points (x0, y0, x1, y1, ...) with round caps and joins.
void Stroke(cairo_t* cr, const double* pts, int n, double width, Rgb c);
// Bold text whose ink is centred on (cx, cy).
void CenteredText(cairo_t* cr, const char* text, double cx, double cy, double size, Rgb c);

// Shapes used by several pieces, drawn at the current transformation in a 32 x 32 box.
void WifiArcs(cairo_t* cr, double cx, double cy, double scale, Rgb c);
void CircularArrows(cairo_t* cr, double cx, double cy, double r, double width, Rgb c);
void Gear(cairo_t* cr, double cx, double cy, double r, int teeth, Rgb c, Rgb hole);
void Padlock(cairo_t* cr, double x, double y, double w, double h, bool open, Rgb c);
void Key(cairo_t* cr, double x, double y, double scale, Rgb c);
void Tick(cairo_t* cr, double x, double y, double size, double width, Rgb c);

}  // namespace art
