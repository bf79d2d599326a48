/*
 * Creates fonts from a LOGFONT, from separate attributes or from a point size, and stores the
 * handle through the base class's Attach, which fails if the wrapper already holds one.
 */
#pragma once

#include "platform/mfcgdi/CGdiObject.h"

class CDC;

class CFont : public CGdiObject {
 public:
  static CFont* FromHandle(HFONT h) { return h ? afx_gdi::Temporary<CFont>(h) : nullptr; }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT(google-explicit-constructor)
  BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, LPCTSTR face) {
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
  // pointSize in tenths of a point, at the DC's (else the screen's) resolution.
  BOOL CreatePointFont(int pointSize, LPCTSTR face, CDC* dc = nullptr);
  // lf->lfHeight is read as tenths of a point, and lf itself is not changed: 80 at 96 dpi gives
  // (7680 + 360) / 720 = 11, passed on as -11, a character height.
  BOOL CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc = nullptr);
  int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
};
