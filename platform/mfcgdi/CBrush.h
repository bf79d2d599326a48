/*
 * Creates GDI brushes and stores them through the base class's Attach, so a wrapper takes a new
 * brush only while it is empty.
 */
#pragma once

#include "platform/mfcgdi/CGdiObject.h"

class CBitmap;

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  // A constructor cannot report failure: m_hObject stays null when the brush was not created.
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  static CBrush* FromHandle(HBRUSH h) { return h ? afx_gdi::Temporary<CBrush>(h) : nullptr; }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT(google-explicit-constructor)
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreateHatchBrush(int index, COLORREF color) { return Attach(::CreateHatchBrush(index, color)); }
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
  // System colour brushes are shared: the wrapper must not delete them.
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* lb) const { return GetObject(sizeof(LOGBRUSH), lb); }
};
