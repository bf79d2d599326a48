/*
 * Wraps a GDI palette handle, attaching newly created palettes through CGdiObject.
 */
#pragma once

#include "platform/mfcgdi/CGdiObject.h"

class CPalette : public CGdiObject {
 public:
  static CPalette* FromHandle(HPALETTE h) { return h ? afx_gdi::Temporary<CPalette>(h) : nullptr; }
  operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }  // NOLINT(google-explicit-constructor)
  BOOL CreatePalette(const LOGPALETTE* lp) { return Attach(::CreatePalette(lp)); }
  UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), start, count, entries);
  }
  // Relies on GDI returning the palette's size when the entries pointer is null, so no buffer is
  // needed.
  int GetEntryCount() const { return static_cast<int>(GetPaletteEntries(0, 0, nullptr)); }
};
