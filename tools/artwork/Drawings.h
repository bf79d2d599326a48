// The drawing of each piece of artwork. Every function draws in the pixel space of its image
// (or of one cell of a strip) with the origin at the top left.
#pragma once

#include <cairo.h>

namespace art {

// Notification-area states, 16 x 16.
void TraySignalGood(cairo_t* cr);
void TraySignalNormal(cairo_t* cr);
void TraySignalWeak(cairo_t* cr);
void TrayWepError(cairo_t* cr);
void TrayDisconnected(cairo_t* cr);
void TrayNoAdapter(cairo_t* cr);

// Page bar buttons, 32 x 32: a coloured tile with a white glyph.
void BarStatus(cairo_t* cr);
void BarNetwork(cairo_t* cr);
void BarProfile(cairo_t* cr);
void BarAdvanced(cairo_t* cr);
void BarWmm(cairo_t* cr);
void BarWps(cairo_t* cr);
void BarSso(cairo_t* cr);
void Bar11n(cairo_t* cr);
void BarRadioOn(cairo_t* cr);
void BarRadioOff(cairo_t* cr);
void BarAbout(cairo_t* cr);
void BarHelp(cairo_t* cr);
void BarScrollLeft(cairo_t* cr);
void BarScrollRight(cairo_t* cr);

// Small control images.
void CheckOff(cairo_t* cr);       // 16 x 16
void CheckOn(cairo_t* cr);        // 16 x 16
void RadioOff(cairo_t* cr);       // 16 x 16
void RadioOn(cairo_t* cr);        // 16 x 16
void DropArrow(cairo_t* cr);      // 16 x 16
void DrawerLess(cairo_t* cr);     // 16 x 8
void DrawerMore(cairo_t* cr);     // 16 x 8
void Information(cairo_t* cr);    // 32 x 32
void Credential(cairo_t* cr);     // 16 x 16
void CredentialUsed(cairo_t* cr); // 16 x 16
void ConnectedMark(cairo_t* cr);  // 13 x 13

// Site list cells, 16 x 24.
void CellStation(cairo_t* cr);
void CellAccessPoint(cairo_t* cr);
void CellLetterA(cairo_t* cr);
void CellLetterB(cairo_t* cr);
void CellLetterG(cairo_t* cr);
void CellKey(cairo_t* cr);
void CellArrowBlue(cairo_t* cr);
void CellArrowGrey(cairo_t* cr);
void CellWps(cairo_t* cr);
void CellLetterN(cairo_t* cr);

// Drop-down menu icons, 16 x 16.
void MenuOpen(cairo_t* cr);
void MenuShared(cairo_t* cr);
void MenuWpa(cairo_t* cr);
void MenuWpaPsk(cairo_t* cr);
void MenuWpa2(cairo_t* cr);
void MenuWpa2Psk(cairo_t* cr);
void MenuNone(cairo_t* cr);
void MenuWep(cairo_t* cr);
void MenuTkip(cairo_t* cr);
void MenuAes(cairo_t* cr);
void MenuHex(cairo_t* cr);
void MenuAscii(cairo_t* cr);

// Page pictures.
void PictureAdvanced(cairo_t* cr);  // 120 x 100
void PictureAdapter(cairo_t* cr);   // 180 x 110

}  // namespace art
