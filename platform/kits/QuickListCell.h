// What an owner-data list asks its parent about one cell, and what the parent answers.
#pragma once

#include "platform/Platform.h"

class CQuickList;

// Sent to the list's parent for every cell it paints: wParam = the list's control id,
// lParam = QuickListCell*. The parent fills the answer fields; the result is ignored.
#define WMU_LIST_CELL_REQUEST (WM_USER + 1979)

struct QuickListCell {
  // The question.
  CQuickList* pList = nullptr;
  int nItem = 0;
  int nSubItem = 0;
  BOOL bSelected = FALSE;
  // The answer; everything starts empty, so an unanswered cell shows nothing.
  CString strText;
  BOOL bBold = FALSE;
  BOOL bItalic = FALSE;
  int nImage = -1;                      // index in the list's small-image list
  COLORREF crText = CLR_DEFAULT;        // the list's text colour
  COLORREF crBack = CLR_DEFAULT;        // the list's background colour
  BOOL bProgress = FALSE;               // a bar instead of the text
  int nProgressMax = 100;
  int nProgressValue = 0;
  UINT nProgressEdge = 0;               // DrawEdge edge style around the bar, 0 none
  COLORREF crProgress = RGB(0, 120, 215);
};
