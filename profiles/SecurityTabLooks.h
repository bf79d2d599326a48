// The looks every security tab and credential page gives its owner-drawn controls, in one
// place: check boxes and radio buttons with their state icons, drop-down buttons with the
// arrow on the right, and the etched frame of a credential page.
#pragma once

#include <cstddef>

#include "controller/DialogHelpers.h"
#include "controls/CButtonST.h"
#include "platform/Platform.h"

// A control and the string-table caption it gets when its dialog starts.
struct CaptionRow {
  int id;
  UINT stringId;
};
template <std::size_t N>
void ShowCaptions(CWnd* dialog, const CaptionRow (&rows)[N]) {
  for (const CaptionRow& row : rows) ShowControlWithCaption(dialog, dialog->GetDlgItem(row.id), row.stringId);
}

// A check box: check icons, blue caption under the pointer, black otherwise.
void StyleCheckBox(CButtonST& box);
// A radio button: radio icons.
void StyleRadio(CButtonST& radio);
// A drop-down button: the arrow icon right of the caption, a lighter face under the pointer,
// and its menu, whose choices go to commandWindow; notify (when not 0) reaches commandWindow
// right before the menu opens.
void StyleDropButton(CButtonST& button, UINT menuId, UINT toolbarId, CWnd* commandWindow, UINT notify);
// Sizes a combo box to the rectangle of its dropped-down state (its own field on top of the
// list), in the page's client co-ordinates.
void FitComboToDroppedRect(CWnd* page, CComboBox& combo);
// A credential page's WM_PAINT: the etched frame on all four edges.
void PaintFramedPage(CWnd* page);
// Shows or hides, and enables or disables, the dialog's controls of the list.
void ShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL show);
void EnableDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL enable);
// Sets the password character of the dialog's edits: none when shown, else '*', and repaints.
void MaskDlgEdits(CWnd* dialog, std::initializer_list<int> ids, BOOL showText);
