/*
 * Paints an etched line in place of the static's own drawing, with WM_PAINT going straight to
 * PaintSeparator. In the horizontal case the line is drawn whole, and the caption is then painted
 * over it with an opaque background.
 */
#include "controls/CSeparator.h"

IMPLEMENT_DYNAMIC(CSeparator, CStatic)

void CSeparator::PaintSeparator(HDC hdc) {
  CDC* dc = CDC::FromHandle(hdc);
  if (dc == nullptr || hdc == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  const COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
  const COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
  // The vertical form returns before the caption is read, so it shows none.
  if (w < h) {
    dc->Draw3dRect(w / 2, 0, 2, h, shadow, light);
    return;
  }
  dc->Draw3dRect(0, h / 2, w, 2, shadow, light);
  CString caption;
  GetWindowText(caption);
  const DWORD style = GetStyle();
  UINT format = DT_SINGLELINE | DT_VCENTER;
  CString text;
  // The added spaces are painted too and make the gap between caption and line, on the sides where
  // the line continues.
  if ((style & SS_TYPEMASK) == SS_CENTER) {
    text = "  " + caption + "  ";
    format |= DT_CENTER;
  } else if ((style & SS_TYPEMASK) == SS_RIGHT) {
    text = "  " + caption;
    format |= DT_RIGHT;
  } else {
    text = caption + "  ";
    format |= DT_LEFT;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  // Without this return, the padding spaces alone would cut a hole in the line.
  if (caption.IsEmpty()) return;
  HFONT font = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? ::SelectObject(hdc, font) : nullptr;
  const int oldMode = dc->SetBkMode(OPAQUE);
  const COLORREF oldBk = dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
  const COLORREF oldInk = dc->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
  dc->DrawText(text, &client, format);
  dc->SetTextColor(oldInk);
  dc->SetBkColor(oldBk);
  dc->SetBkMode(oldMode);
  if (oldFont) ::SelectObject(hdc, oldFont);
}

LRESULT CSeparator::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    PaintSeparator(dc);
    ::EndPaint(m_hWnd, &ps);
    return 0;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
