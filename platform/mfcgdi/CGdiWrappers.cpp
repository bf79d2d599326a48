// Out-of-line members of the object wrappers that need the DC or the screen.
#include "platform/mfcgdi/CBitmap.h"
#include "platform/mfcgdi/CBrush.h"
#include "platform/mfcgdi/CDC.h"
#include "platform/mfcgdi/CFont.h"
#include "platform/user/User.h"

#include <cstdio>

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CBrush::CreateSysColorBrush(int index) {
  // The shared system brush is copied so that deleting this wrapper's brush is harmless.
  return Attach(::CreateSolidBrush(::GetSysColor(index)));
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = pointSize;
  if (face) std::snprintf(lf.lfFaceName, LF_FACESIZE, "%s", face);
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc) {
  if (!lf) return FALSE;
  LOGFONTA copy = *lf;
  HDC hdc = dc ? dc->m_hAttribDC : ::GetDC(nullptr);
  const int dpi = ::GetDeviceCaps(hdc, LOGPIXELSY);
  if (!dc) ::ReleaseDC(nullptr, hdc);
  // Tenths of a point to a character height in pixels.
  copy.lfHeight = -((copy.lfHeight * dpi + 360) / 720);
  return CreateFontIndirect(&copy);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CSize CBitmap::GetBitmapDimension() const {
  SIZE s{0, 0};
  ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
  return CSize(s.cx, s.cy);
}
