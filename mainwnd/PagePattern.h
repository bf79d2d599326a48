// What every page and drawer pane of the main window shares: Enter and Escape never close a
// page (its OK and Cancel are ordinary buttons), and a page paints a 2-pixel etched rule along
// its top edge so it reads as a sheet under the bar.
#pragma once

#include "platform/Platform.h"

// TRUE for WM_COMMAND with IDOK or IDCANCEL, which a page swallows in its WindowProc.
BOOL IsPageCloseCommand(UINT message, WPARAM wParam);

// The etched rule across the top of the page's client area (shadow over highlight).
void DrawPageTopRule(CWnd* page, CDC* dc);

// A page's WM_PAINT: the rule, then the dialog's own painting of what lies under it.
void PaintPageWithRule(CWnd* page);

class CTabDialog;

// A tabbed page's host: from the page's left edge, 2 pixels below its top, as wide as the page
// and down to the bottom of the page's tab-area placeholder, with the pages placed in that
// area and the first one selected.
void PlaceTabHostOverArea(CWnd* page, CTabDialog* host);
