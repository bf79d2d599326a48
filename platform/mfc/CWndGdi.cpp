// CWnd's device contexts and fonts, handed out as the GDI wrapper classes' temporary objects.
#include "platform/mfc/CWnd.h"

#if SKYLET_MFC_HAS_MFCGDI
#include "platform/gdi/WinGdi.h"
#include "platform/mfcgdi/CDC.h"
#include "platform/mfcgdi/CFont.h"

// The caller gives the context back through ReleaseDC on the same window, as for GetWindowDC
// below.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) {
  return pDC != nullptr ? ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()) : 0;
}
void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
  // A null font is sent on as a null handle, which tells a control to draw with the system font.
  HFONT hFont = pFont != nullptr ? reinterpret_cast<HFONT>(pFont->GetSafeHandle()) : nullptr;
  ::SendMessage(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), bRedraw);
}
CFont* CWnd::GetFont() const {
  // A control that uses the system font answers null here.
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}
#endif
