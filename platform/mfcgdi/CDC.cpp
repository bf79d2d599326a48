/*
 * Forwards drawing calls to GDI on the held device context and turns the handles that come back
 * into wrapper objects. Attach and Detach change both handle members together, and the destructor
 * and DeleteDC go through Detach, so one wrapper does not delete its DC twice. Selecting returns
 * the previous object, which the caller should select back before deleting its own. Calls that set
 * an origin or the pen position start from a zeroed POINT, so a failed GDI call yields (0, 0).
 */
#include "platform/mfcgdi/CDC.h"

#include "platform/mfc/CWnd.h"

namespace {

// The result comes from T::FromHandle, so for brushes, fonts and bitmaps it is the thread's
// temporary wrapper, which dies in AfxDeleteTempGdiObjects; keep the handle, not the pointer,
// beyond that.
template <class T, class H>
T* Wrap(H h) {
  return h ? T::FromHandle(static_cast<H>(h)) : nullptr;
}

}  // namespace

// Temporary wrappers arrive here with m_hDC already cleared by DetachTemporary, so a borrowed DC
// is left alone.
CDC::~CDC() {
  // As the framework does: a DC still attached is deleted with its wrapper.
  if (m_hDC != nullptr) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) { return hdc ? afx_gdi::Temporary<CDC>(hdc) : nullptr; }

BOOL CDC::Attach(HDC hdc) {
  if (hdc == nullptr || m_hDC != nullptr) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

// A null dc gives a memory DC matching the screen. It starts with a 1x1 monochrome bitmap, so
// select a real one before drawing.
BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  if (m_hDC == nullptr) return FALSE;
  return ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const {
  HWND hwnd = ::WindowFromDC(m_hDC);
  return hwnd ? CWnd::FromHandle(hwnd) : nullptr;
}

CPen* CDC::SelectObject(CPen* pen) {
  return Wrap<CPen>(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return Wrap<CBrush>(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return Wrap<CFont>(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return Wrap<CBitmap>(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
// GDI copies the region, so rgn stays the caller's; the result is the clip's complexity, not a
// previous object.
int CDC::SelectObject(CRgn* rgn) {
  return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr);
}
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  return Wrap<CGdiObject>(::SelectObject(m_hDC, obj ? obj->m_hObject : nullptr));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ stock = ::GetStockObject(index);
  return stock ? Wrap<CGdiObject>(::SelectObject(m_hDC, stock)) : nullptr;
}

// RealizePalette must follow before the new colours take effect.
CPalette* CDC::SelectPalette(CPalette* pal, BOOL forceBackground) {
  return Wrap<CPalette>(::SelectPalette(m_hDC, pal ? static_cast<HPALETTE>(pal->m_hObject) : nullptr, forceBackground));
}

CPen* CDC::GetCurrentPen() const { return Wrap<CPen>(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const { return Wrap<CBrush>(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH))); }
CFont* CDC::GetCurrentFont() const { return Wrap<CFont>(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
  return Wrap<CBitmap>(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{0, 0};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return CPoint(old);
}
CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT old{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}
CPoint CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT old{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
  SIZE s{0, 0};
  ::GetTextExtentPoint32A(m_hDC, text, count, &s);
  return CSize(s.cx, s.cy);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}

// ETO_OPAQUE with no text paints just the rectangle in the background colour, so no brush is
// needed.
void CDC::FillSolidRect(LPCRECT r, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  // The top and left lines stop short of the corners the bottom and right lines take.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // For x = 0, y = 0, cx = cy = 10 the top line covers columns 0 to 8 and this one column 9, rows
  // 0 to 9, so the top-right corner takes bottomRight.
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}
