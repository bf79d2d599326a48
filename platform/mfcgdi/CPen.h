/*
 * Wraps a GDI pen handle, built from loose values or a LOGPEN.
 */
#pragma once

#include "platform/mfcgdi/CGdiObject.h"

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // CreatePen's BOOL is dropped here; a caller that needs it default-constructs the pen and calls
  // CreatePen itself.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  static CPen* FromHandle(HPEN h) { return h ? afx_gdi::Temporary<CPen>(h) : nullptr; }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT(google-explicit-constructor)
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
  int GetLogPen(LOGPEN* lp) const { return GetObject(sizeof(LOGPEN), lp); }
};
