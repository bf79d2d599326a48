// The framework's device context. SelectObject returns the previously selected object as a
// wrapper (a temporary one unless the program made it).
#pragma once

#include "platform/afxcore/CPoint.h"
#include "platform/afxcore/CRect.h"
#include "platform/afxcore/CSize.h"
#include "platform/afxcore/CString.h"
#include "platform/mfcgdi/CBitmap.h"
#include "platform/mfcgdi/CBrush.h"
#include "platform/mfcgdi/CFont.h"
#include "platform/mfcgdi/CPalette.h"
#include "platform/mfcgdi/CPen.h"
#include "platform/mfcgdi/CRgn.h"

class CWnd;

// Holds a device context and forwards to GDI. A wrapper filled by Attach or CreateCompatibleDC
// owns its DC and deletes it on destruction; one from FromHandle merely borrows it. Copying is
// deleted, since two wrappers would delete the same DC.
class CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  // Attach and Detach keep it equal to m_hDC. CFont::CreatePointFontIndirect reads the resolution
  // from this one, while the calls in this class use m_hDC.
  HDC m_hAttribDC = nullptr;
  operator HDC() const { return m_hDC; }  // NOLINT(google-explicit-constructor)
  HDC GetSafeHdc() const { return m_hDC; }

  static CDC* FromHandle(HDC hdc);
  // Fails on a null handle or when a DC is already held; on success the wrapper takes ownership.
  BOOL Attach(HDC hdc);
  // The caller becomes responsible for the returned DC.
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();
  CWnd* GetWindow() const;

  // Used by the temporary map.
  void AttachTemporary(void* h) { m_hDC = m_hAttribDC = static_cast<HDC>(h); }
  // Must run before a temporary wrapper is destroyed, or ~CDC would delete a DC it had just
  // borrowed.
  void DetachTemporary() { m_hDC = m_hAttribDC = nullptr; }

  // ---- Objects --------------------------------------------------------------------------------
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  // An override of this overload in a derived class hides the other SelectObject overloads there
  // unless a using declaration brings them back.
  virtual CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  int SelectObject(CRgn* rgn);
  CGdiObject* SelectObject(CGdiObject* obj);
  // Works on raw handles and makes no temporary wrapper, which suits restoring a saved handle
  // after idle time has freed the wrappers.
  HGDIOBJ SelectObject(HGDIOBJ obj);
  CGdiObject* SelectStockObject(int index);
  CPalette* SelectPalette(CPalette* pal, BOOL forceBackground);
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;

  // ---- State ----------------------------------------------------------------------------------
  virtual int SaveDC() { return ::SaveDC(m_hDC); }
  // A negative value counts back from the top of the save stack, -1 being the latest SaveDC; a
  // positive one is the number SaveDC returned. States saved after the restored one are dropped.
  virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  // Adds to the current origin and returns the one before: (10, 10) moved by (5, 0) returns (10,
  // 10) and leaves (15, 10).
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint GetWindowOrg() const;
  int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  void DPtoLP(LPPOINT pts, int count = 1) const { ::DPtoLP(m_hDC, pts, count); }
  void LPtoDP(LPPOINT pts, int count = 1) const { ::LPtoDP(m_hDC, pts, count); }
  // A RECT is four LONGs in the order left, top, right, bottom, so it converts as two POINTs. In a
  // mapping mode whose y axis points up, the result can have top greater than bottom.
  void DPtoLP(LPRECT r) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
  void LPtoDP(LPRECT r) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(r), 2); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  virtual COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  virtual COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  UINT SetTextAlign(UINT a) { return ::SetTextAlign(m_hDC, a); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  int SetROP2(int rop) { return ::SetROP2(m_hDC, rop); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
  CPoint SetBrushOrg(int x, int y);

  // ---- Clipping -------------------------------------------------------------------------------
  int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr); }
  // mode says how rgn combines with the current clip; a null rgn is valid just with RGN_COPY,
  // where it removes the clip region.
  int SelectClipRgn(CRgn* rgn, int mode) {
    return ::ExtSelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, mode);
  }
  // Can only shrink the clip region; to widen it again, restore a saved DC or select a new region.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
  // The box comes back in logical units, so it depends on the mapping mode and origins in force.
  int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
  BOOL RectVisible(LPCRECT r) const { return ::RectVisible(m_hDC, r); }

  // ---- Text -----------------------------------------------------------------------------------
  virtual BOOL TextOut(int x, int y, LPCTSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
  // Goes through the virtual overload, so an override there sees this text too.
  BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
  // dx, when not null, gives the distances between neighbouring character cells and needs an entry
  // for each of the count characters.
  virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, LPCTSTR text, UINT count, LPINT dx) {
    return ::ExtTextOutA(m_hDC, x, y, options, r, text, count, dx);
  }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT r, const CString& text, LPINT dx) {
    return ExtTextOut(x, y, options, r, text.GetString(), static_cast<UINT>(text.GetLength()), dx);
  }
  // A count of -1 means the text ends at its null. With DT_CALCRECT nothing is drawn and r is
  // resized to fit the text.
  virtual int DrawText(LPCTSTR text, int count, LPRECT r, UINT format) {
    return ::DrawTextA(m_hDC, text, count, r, format);
  }
  int DrawText(const CString& text, LPRECT r, UINT format) {
    return DrawText(text.GetString(), text.GetLength(), r, format);
  }
  // Measures with the font selected at the time, as a single line: line breaks do not add height.
  CSize GetTextExtent(LPCTSTR text, int count) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
  CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
  BOOL GetTextMetrics(LPTEXTMETRICA tm) const { return ::GetTextMetricsA(m_hDC, tm); }
  int GetTextFace(int count, LPTSTR face) const { return ::GetTextFaceA(m_hDC, count, face); }

  // ---- Lines and shapes ---------------------------------------------------------------------------
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  // Draws up to but not including (x, y), then makes it the current position.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const;
  BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
  // Closes the figure from the last point to the first and fills it with the current brush;
  // Polyline does neither.
  BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
  // Outlined with the current pen and filled with the current brush; in the default graphics mode
  // r and b lie just outside the figure.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
  BOOL RoundRect(LPCRECT r, POINT p) { return RoundRect(r->left, r->top, r->right, r->bottom, p.x, p.y); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
  void FillRect(LPCRECT r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
  void FrameRect(LPCRECT r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
  // Inverting the same rectangle twice restores the pixels.
  void InvertRect(LPCRECT r) { ::InvertRect(m_hDC, r); }
  // Both pointers must be non-null; they are dereferenced directly.
  BOOL FillRgn(CRgn* rgn, CBrush* brush) {
    return ::FillRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(brush->m_hObject));
  }
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
    return ::FrameRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(brush->m_hObject), w, h);
  }
  // Fills with the colour through the background colour, which stays set afterwards.
  void FillSolidRect(LPCRECT r, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
  void DrawFocusRect(LPCRECT r) { ::DrawFocusRect(m_hDC, r); }
  // Gives CLR_INVALID for a point outside the clipping region.
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return SetPixel(p.x, p.y, c); }
  BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
  // mode decides how mesh is read: GRADIENT_TRIANGLE records for triangle fills, GRADIENT_RECT for
  // the rectangle modes; nm counts those records, nv the vertices.
  BOOL GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode) {
    return ::GradientFill(m_hDC, v, nv, mesh, nm, mode);
  }

  // ---- Blits and images -----------------------------------------------------------------------------
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    // A null src suits raster operations that read no source, such as BLACKNESS or PATCOPY.
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, rop);
  }
  // When the sizes differ, the destination's stretch mode decides how pixels are combined, so call
  // SetStretchBltMode on this DC, not on src.
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, xs, ys, ws, hs, rop);
  }
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  // Source pixels of colour key are left out. src must not be null.
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, UINT key) {
    return ::TransparentBlt(m_hDC, x, y, w, h, src->m_hDC, xs, ys, ws, hs, key);
  }
  // With AC_SRC_ALPHA in bf the source colours must already be multiplied by their alpha. src must
  // not be null, and the source rectangle must lie inside its surface.
  BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, BLENDFUNCTION bf) {
    return ::AlphaBlend(m_hDC, x, y, w, h, src->m_hDC, xs, ys, ws, hs, bf);
  }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
  // The caller's flags carry the DSS_ state, and the DST_ICON type is added here. brush matters
  // for DSS_MONO.
  BOOL DrawState(CPoint p, CSize size, HICON icon, UINT flags, HBRUSH brush = nullptr) {
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(icon), 0, p.x, p.y, size.cx, size.cy,
                        flags | DST_ICON);
  }
  BOOL DrawState(CPoint p, CSize size, HBITMAP bitmap, UINT flags, HBRUSH brush = nullptr) {
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, p.x, p.y, size.cx, size.cy,
                        flags | DST_BITMAP);
  }
  // bitmap must not be null; brush may be.
  BOOL DrawState(CPoint p, CSize size, CBitmap* bitmap, UINT flags, CBrush* brush = nullptr) {
    return DrawState(p, size, static_cast<HBITMAP>(bitmap->m_hObject), flags,
                     brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
  }
  // A count of 0 makes DrawStateA measure the text itself, which must then end in a null. With
  // prefixText an ampersand underlines the next character.
  BOOL DrawState(CPoint p, CSize size, LPCTSTR text, UINT flags, BOOL prefixText = TRUE, int count = 0,
                 HBRUSH brush = nullptr) {
    return ::DrawStateA(m_hDC, brush, nullptr, reinterpret_cast<LPARAM>(text), static_cast<WPARAM>(count), p.x,
                        p.y, size.cx, size.cy, flags | (prefixText ? DST_PREFIXTEXT : DST_TEXT));
  }
};

// Frees the thread's temporary CDC wrappers too (see AfxDeleteTempGdiObjects).
