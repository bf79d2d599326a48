/*
 * Passes the user's thumb movements on to the linked edit and lets callers place the thumb from a
 * value. LinkEdit reads the window style, so call it once the window exists.
 */
#include "controls/CLinkSlider.h"

#include "controls/CSmartEdit.h"

IMPLEMENT_DYNAMIC(CLinkSlider, CSliderCtrl)

void CLinkSlider::LinkEdit(CSmartEdit* edit) {
  m_pEdit = edit;
  m_bReversed = (m_hWnd && (GetStyle() & TBS_VERT)) ? 1 : 0;
}

void CLinkSlider::SetRangeValues(int minimum, int maximum) {
  m_nMin = minimum;
  m_nMax = maximum;
  SetRange(minimum, maximum, TRUE);
}

void CLinkSlider::SetPosFromValue(int value) {
  // Mirrors the value within the range: 30 in 0 to 100 becomes 70.
  if (m_bReversed) value = m_nMax + m_nMin - value;
  m_nLastPos = value;
  SetPos(value);
}

void CLinkSlider::HScroll(UINT code, UINT pos) {
  if (m_pEdit == nullptr) return;
  int position;
  // Line and page codes carry no position, so the control is asked.
  if (code <= TB_PAGEDOWN) position = GetPos();
  else if (code == TB_THUMBTRACK) position = static_cast<int>(pos);
  else return;
  m_nLastPos = position;
  m_pEdit->SetValueText(position);
}

BOOL CLinkSlider::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_HSCROLL) {
    HScroll(LOWORD(wParam), HIWORD(wParam));
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CSliderCtrl::OnChildNotify(message, wParam, lParam, pResult);
}
