/*
 * Chooses between themed and plain painting afresh on each call, so a change of theme or helper
 * takes effect at the next repaint. The helper is borrowed and must outlive its use here.
 */
#include "controls/CXPStyleButton.h"

IMPLEMENT_DYNAMIC(CXPStyleButton, CButtonST)

namespace {

// Button part and states of the visual style.
constexpr int kPushButton = 1;
enum { kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4, kDefaulted = 5 };
const wchar_t kButtonClass[] = L"BUTTON";

}  // namespace

DWORD CXPStyleButton::DrawThemedBackground(CDC* dc, CRect* rect) {
  if (Themed()) {
    HTHEME theme = m_pTheme->OpenThemeData(m_hWnd, kButtonClass);
    if (theme) {
      int state = kNormal;
      // Order decides when several flags are set: a pressed button under the mouse draws as
      // kPressed, not kHot.
      if (m_bIsDisabled) state = kDisabled;
      else if (m_bIsPressed) state = kPressed;
      else if (m_bMouseOnButton) state = kHot;
      else if (m_bIsDefault) state = kDefaulted;
      m_pTheme->DrawThemeBackground(theme, dc->m_hDC, kPushButton, state, rect, nullptr);
      m_pTheme->CloseThemeData(theme);
      return BTNST_OK;
    }
  }
  return CButtonST::PaintBackground(dc, rect);
}

DWORD CXPStyleButton::DrawThemedBorder(CDC* dc, CRect* rect) {
  if (Themed()) return BTNST_OK;
  return CButtonST::PaintBorder(dc, rect);
}
