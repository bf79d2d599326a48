/*
 * Adds its extended styles as a window is attached; InitImageList needs that window, because it
 * hands the list over.
 */
#include "controls/CSiteListCtrl.h"

IMPLEMENT_DYNAMIC(CSiteListCtrl, CListCtrl)

void CSiteListCtrl::PreSubclassWindow() {
  SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
  CListCtrl::PreSubclassWindow();
}

BOOL CSiteListCtrl::InitImageList() {
  if (!m_imageList.Create(16, 16, ILC_MASK | ILC_COLOR8, 1, 1)) return FALSE;
  SetImageList(&m_imageList, LVSIL_SMALL);
  return TRUE;
}
