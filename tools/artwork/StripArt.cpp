// Cells of the image strips: the site list's column images (16 x 24, the glyph in the middle
// 16 rows) and the drop-down menus' item icons (16 x 16).
#include "tools/artwork/Drawings.h"
#include "tools/artwork/Pen.h"

namespace art {

namespace {

// The tile spans 5.5 to 18.5, so its centre and the letter's both sit at y = 12, the middle of the
// 24-pixel cell.
void Letter(cairo_t* cr, const char* letter, Rgb colour) {
  FillRoundRect(cr, 1.5, 5.5, 13, 13, 3, colour);
  CenteredText(cr, letter, 8, 12, 10, kWhite);
}

// Seven points, symmetrical about y = 12: a shaft 4 units thick and a head 12 units high. The
// outline in the same colour rounds the corners and adds half a unit all round.
void Arrow(cairo_t* cr, Rgb colour) {
  cairo_new_path(cr);
  cairo_move_to(cr, 1.5, 10);
  cairo_line_to(cr, 8, 10);
  cairo_line_to(cr, 8, 6);
  cairo_line_to(cr, 14.5, 12);
  cairo_line_to(cr, 8, 18);
  cairo_line_to(cr, 8, 14);
  cairo_line_to(cr, 1.5, 14);
  cairo_close_path(cr);
  Color(cr, colour);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, 1);
  cairo_fill_preserve(cr);
  cairo_stroke(cr);
}

// A shield for the WPA family; the second generation carries a band across.
void Shield(cairo_t* cr, Rgb colour, bool second, bool psk) {
  cairo_new_path(cr);
  // The curves mirror each other about x = 8, with 14.5 on one side matching 1.5 on the other; a
  // change to one half needs its counterpart.
  cairo_move_to(cr, 8, 1);
  cairo_curve_to(cr, 10.5, 2.5, 12.5, 3, 14.5, 3);
  cairo_curve_to(cr, 14.5, 9.5, 12, 13, 8, 15);
  cairo_curve_to(cr, 4, 13, 1.5, 9.5, 1.5, 3);
  cairo_curve_to(cr, 3.5, 3, 5.5, 2.5, 8, 1);
  cairo_close_path(cr);
  Color(cr, colour);
  cairo_fill(cr);
  if (second) {
    const double band[] = {4, 6.5, 12, 6.5};
    Stroke(cr, band, 2, 1.3, kWhite);
  }
  // Independent of the band, so both marks can appear. The band's stroke ends at y = 7.15 and the
  // dot starts at 7.7, which keeps them apart.
  if (psk) {
    FillCircle(cr, 8, 9.5, 1.8, kWhite);
    FillRoundRect(cr, 7.3, 10, 1.4, 3, 0.5, kWhite);
  }
}

}  // namespace

void CellStation(cairo_t* cr) {
  FillRoundRect(cr, 2.5, 6.5, 11, 8, 1.2, kSlate);
  // The lighter panel is inset by 1.3 units on each side, leaving the dark shape beneath visible
  // as a frame.
  FillRoundRect(cr, 3.8, 7.8, 8.4, 5.4, 0.5, Hex(0x9CC3F5));
  FillRoundRect(cr, 0.5, 15.5, 15, 2.5, 1, kGrey);
}

void CellAccessPoint(cairo_t* cr) {
  const double a1[] = {4, 13, 3, 6.5};
  const double a2[] = {12, 13, 13, 6.5};
  // The two slanted lines come first so that the body, starting at y = 12.5, covers their lower
  // ends.
  Stroke(cr, a1, 2, 1.6, kSlate);
  Stroke(cr, a2, 2, 1.6, kSlate);
  FillRoundRect(cr, 1, 12.5, 14, 6, 1.8, kBlue);
  FillCircle(cr, 4.5, 15.5, 0.9, kWhite);
  FillCircle(cr, 7.5, 15.5, 0.9, Hex(0x9CF0B8));
}

void CellLetterA(cairo_t* cr) { Letter(cr, "a", kViolet); }
void CellLetterB(cairo_t* cr) { Letter(cr, "b", kAmber); }
void CellLetterG(cairo_t* cr) { Letter(cr, "g", kGreen); }
void CellLetterN(cairo_t* cr) { Letter(cr, "n", kBlue); }

// At scale 0.82 the key runs from about x = 0.9 to 15.8, round caps included, so it just fits the
// 16-pixel cell.
void CellKey(cairo_t* cr) { Key(cr, 4.6, 11, 0.82, Hex(0xD48E00)); }

void CellArrowBlue(cairo_t* cr) { Arrow(cr, kBlue); }
void CellArrowGrey(cairo_t* cr) { Arrow(cr, kGrey); }

void CellWps(cairo_t* cr) { CircularArrows(cr, 8, 12, 5, 2, kBlue); }

// The locks in both menus share one box, so only colour and the open shackle tell them apart;
// MenuShared and MenuWep draw the same picture.
void MenuOpen(cairo_t* cr) { Padlock(cr, 3, 1, 10, 14, true, kGrey); }
void MenuShared(cairo_t* cr) { Padlock(cr, 3, 1, 10, 14, false, kAmber); }
void MenuWpa(cairo_t* cr) { Shield(cr, kBlue, false, false); }
void MenuWpaPsk(cairo_t* cr) { Shield(cr, kBlue, false, true); }
void MenuWpa2(cairo_t* cr) { Shield(cr, kGreen, true, false); }
void MenuWpa2Psk(cairo_t* cr) { Shield(cr, kGreen, true, true); }

void MenuNone(cairo_t* cr) {
  cairo_new_path(cr);
  // The end angle is slightly above two pi, so the ring closes without a gap.
  cairo_arc(cr, 8, 8, 5.5, 0, 6.2832);
  Color(cr, kGrey);
  cairo_set_line_width(cr, 1.8);
  cairo_stroke(cr);
  // The ends lie about 5.4 units from the centre, so the slash meets the ring of radius 5.5
  // instead of crossing it.
  const double slash[] = {4.2, 11.8, 11.8, 4.2};
  Stroke(cr, slash, 2, 1.8, kGrey);
}

void MenuWep(cairo_t* cr) { Padlock(cr, 3, 1, 10, 14, false, kAmber); }
void MenuTkip(cairo_t* cr) { Padlock(cr, 3, 1, 10, 14, false, kBlue); }
void MenuAes(cairo_t* cr) { Padlock(cr, 3, 1, 10, 14, false, kGreen); }

void MenuHex(cairo_t* cr) {
  // The tile is centred on (8, 8), the point the text is centred on; move them together.
  FillRoundRect(cr, 0.5, 2.5, 15, 11, 2, kSlate);
  CenteredText(cr, "0x", 8, 8, 8, kWhite);
}

void MenuAscii(cairo_t* cr) {
  FillRoundRect(cr, 0.5, 2.5, 15, 11, 2, kBlue);
  CenteredText(cr, "Aa", 8, 8, 8, kWhite);
}

}  // namespace art
