// Drawing pieces the controls share, in the classic flat desktop look: the parent's colours
// (WM_CTLCOLOR*), the dialog font, 3D boxes, check and radio glyphs and focus rectangles.
#pragma once

#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/user/UserInternal.h"

namespace plat::wm::controls {

// Asks the parent for the control's brush with msg (WM_CTLCOLORBTN, ...) after setting the
// default text and background colours on hdc; a parent that answers nothing gets the
// system brush of the kind.
HBRUSH ParentBrush(HWND hwnd, HDC hdc, UINT msg);
// Selects the control's WM_SETFONT font (or the GUI font) into hdc; returns the old one.
HGDIOBJ SelectControlFont(HWND hwnd, HDC hdc);
// The height of a line in the control's font (13 without a DC).
int ControlFontHeight(HWND hwnd);
std::string ControlText(HWND hwnd);
bool ControlEnabled(HWND hwnd);
// A flat box with a sunken 3D edge (check boxes, edits, lists) filled with fill.
void SunkenBox(HDC hdc, RECT r, int fillColorIndex);
void CheckGlyph(HDC hdc, const RECT& box, COLORREF color);
void RadioGlyph(HDC hdc, const RECT& box, bool checked, bool pushed);
// Text in the enabled or grayed look; returns the rectangle it took (DT_CALCRECT).
void ControlTextOut(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled);
void FillSolid(HDC hdc, const RECT& r, COLORREF color);

}  // namespace plat::wm::controls
