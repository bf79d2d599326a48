/*
 * Applies a common appearance to buttons, combo boxes and edits, and switches groups of dialog
 * controls by id. The style functions only configure the button object they are given. The group
 * functions skip ids the dialog does not have, so one list can serve dialogs with different
 * controls.
 */
#include "profiles/SecurityTabLooks.h"

#include <algorithm>

#include "res/resource.h"

namespace {
// A COLORREF holds blue in its high colour byte and red in the lowest, so this is blue and the
// next one magenta.
constexpr COLORREF kHoverText = 0xFF0000;
constexpr COLORREF kMenuIconBackground = 0xFF00FF;
constexpr short kHoverShift = 30;
}  // namespace

void StyleCheckBox(CButtonST& box) {
  box.SetIconResources(IDI_CHECK_ON, IDI_CHECK_OFF);
  box.SetStateColor(CButtonST::BTNST_COLOR_FG_IN, kHoverText);
  box.SetStateColor(CButtonST::BTNST_COLOR_FG_OUT, 0);
}

void StyleRadio(CButtonST& radio) { radio.SetIconResources(IDI_RADIO_ON, IDI_RADIO_OFF); }

void StyleDropButton(CButtonST& button, UINT menuId, UINT toolbarId, CWnd* commandWindow, UINT notify) {
  button.SetIconResources(IDI_DROP_ARROW);
  button.SetImageAlignment(CButtonST::ST_ALIGN_HORIZ_RIGHT);
  button.ShiftStateColor(CButtonST::BTNST_COLOR_BK_IN, kHoverShift);
  // The handle is read now, so commandWindow needs its window before the button is styled.
  button.AttachDropMenu(menuId, commandWindow->GetSafeHwnd(), 1, toolbarId, 16, 16, kMenuIconBackground, TRUE);
  if (notify != 0) button.SetMenuNotify(commandWindow->GetSafeHwnd(), notify, 0);
}

void PaintFramedPage(CWnd* page) {
  // CPaintDC validates the update region, so this belongs in WM_PAINT handling; without it the
  // message would keep coming back.
  CPaintDC dc(page);
  CRect client;
  page->GetClientRect(&client);
  dc.DrawEdge(&client, EDGE_ETCHED, BF_RECT);
}

void ShowDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL show) {
  for (int id : ids) {
    if (CWnd* item = dialog->GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
  }
}

void EnableDlgItems(CWnd* dialog, std::initializer_list<int> ids, BOOL enable) {
  for (int id : ids) {
    if (CWnd* item = dialog->GetDlgItem(id)) item->EnableWindow(enable);
  }
}

void MaskDlgEdits(CWnd* dialog, std::initializer_list<int> ids, BOOL showText) {
  for (int id : ids) {
    if (CWnd* edit = dialog->GetDlgItem(id)) edit->SendMessage(EM_SETPASSWORDCHAR, showText ? 0 : '*');
  }
  // One repaint after the loop covers the dialog and its children at once, instead of one for each
  // edit.
  dialog->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FitComboToDroppedRect(CWnd* page, CComboBox& combo) {
  CRect field;
  combo.GetWindowRect(&field);
  CRect dropped;
  combo.GetDroppedControlRect(&dropped);
  // The field stays where the template put it; the dropped list gives the width.
  CRect placed(field.left, field.top, std::max(field.right, dropped.right), field.bottom);
  // Both rectangles are in screen co-ordinates, but MoveWindow takes those of the parent, so page
  // must be the combo's parent. A field from 10 to 110 with a list reaching 160 becomes 150 wide
  // at its old height.
  page->ScreenToClient(&placed);
  combo.MoveWindow(&placed);
}
