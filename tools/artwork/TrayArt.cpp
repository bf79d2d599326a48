// The notification-area icons: four signal bars that fill and change colour with the link
// quality, and a badge in the lower right corner for the states without a usable link.
#include "tools/artwork/Drawings.h"
#include "tools/artwork/Pen.h"

namespace art {

namespace {

constexpr Rgb kUnlit = Hex(0x9AA5B4);

void Bars(cairo_t* cr, int lit, Rgb colour, int shown = 4) {
  for (int i = 0; i < shown; ++i) {
    const double h = 4 + 3.5 * i;
    FillRoundRect(cr, 0.5 + 4 * i, 15.5 - h, 3, h, 0.8, i < lit ? colour : kUnlit);
  }
}

// A round badge with a white halo so it reads over the bars.
void Badge(cairo_t* cr, Rgb colour) {
  FillCircle(cr, 11.5, 11.5, 4.5, kWhite);
  FillCircle(cr, 11.5, 11.5, 3.6, colour);
}

void Cross(cairo_t* cr, double cx, double cy, double half) {
  const double a[] = {cx - half, cy - half, cx + half, cy + half};
  const double b[] = {cx - half, cy + half, cx + half, cy - half};
  Stroke(cr, a, 2, 1.4, kWhite);
  Stroke(cr, b, 2, 1.4, kWhite);
}

}  // namespace

void TraySignalGood(cairo_t* cr) { Bars(cr, 4, kGreen); }
void TraySignalNormal(cairo_t* cr) { Bars(cr, 3, kAmber); }
void TraySignalWeak(cairo_t* cr) { Bars(cr, 2, kRed); }

void TrayWepError(cairo_t* cr) {
  Bars(cr, 0, kRed, 2);
  FillRoundRect(cr, 6.0, 3.5, 10, 12.5, 2.5, kWhite);
  Padlock(cr, 7.5, 4.5, 7, 10.5, false, kRed);
  FillRoundRect(cr, 10.3, 11.0, 1.4, 2.4, 0.6, kWhite);
}

void TrayDisconnected(cairo_t* cr) {
  Bars(cr, 0, kUnlit);
  Badge(cr, kSlate);
  Cross(cr, 11.5, 11.5, 1.6);
}

void TrayNoAdapter(cairo_t* cr) {
  // A USB stick seen from above: the body and its plug.
  FillRoundRect(cr, 0.5, 3.5, 9, 6, 1.5, kGrey);
  FillRoundRect(cr, 9.5, 4.5, 4, 4, 0.6, kGreyLight);
  FillRoundRect(cr, 10.5, 5.5, 1, 0.9, 0.2, kGrey);
  FillRoundRect(cr, 10.5, 6.8, 1, 0.9, 0.2, kGrey);
  Badge(cr, kRed);
  Cross(cr, 11.5, 11.5, 1.6);
}

}  // namespace art
