// Text output and measurement.
#include <algorithm>
#include <cstring>

#include "platform/gdi/AnsiText.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextEngine.h"
#include "platform/gdi/TextRun.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"

using namespace plat::gdi;

namespace {

// Null becomes an empty literal because a string_view must not be built from a null pointer with a
// length. Callers count decoded characters from here on, not bytes of the input.
std::u32string Text(LPCSTR text, long length) {
  return DecodeAnsi(std::string_view(text ? text : "", AnsiLength(text, length)));
}

// The cell's top-left for the DC's alignment of a run w pixels wide at reference (x, y).
POINT Aligned(const DeviceContext& dc, int x, int y, int w) {
  const UINT a = dc.state.textAlign;
  const FontMetricsPx& m = dc.state.font->metrics();
  // TA_CENTER (6) contains the bit of TA_RIGHT (2), so the whole mask is compared and centring is
  // tested first; testing the right bit first would right-align centred text. A centred run 41
  // wide at x = 100 starts at 100 - 20 = 80.
  if ((a & TA_CENTER) == TA_CENTER) x -= w / 2;
  else if (a & TA_RIGHT) x -= w;
  // The same overlap exists here: TA_BASELINE (24) includes the TA_BOTTOM bit (8).
  if ((a & TA_BASELINE) == TA_BASELINE) y -= m.ascent;
  else if (a & TA_BOTTOM) y -= m.height;
  return POINT{x, y};
}

BOOL Output(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, long length, const INT* dx) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  TargetAccess t(*dc);
  if (!t) return FALSE;
  Region vis = dc->visibleOn(*t.get());
  // The rectangle is filled before any glyph is drawn, or it would cover the text. It does not
  // depend on the text, so an empty string still paints it.
  if (rect && (options & ETO_OPAQUE)) SolidFill(*dc, *t.get(), vis, dc->toDevice(*rect), dc->bkPixel());
  if (rect && (options & ETO_CLIPPED)) vis.intersect(Region(dc->toDevice(*rect)));
  const std::u32string s = Text(text, length);
  const bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
  // With TA_UPDATECP the caller's x and y are ignored and the current position is the reference
  // point.
  if (updateCp) {
    x = dc->state.position.x;
    y = dc->state.position.y;
  }
  int width = 0;
  // The whole width is needed before drawing because centre and right alignment shift the start by
  // it. With dx it is the sum of the advances, so dx must hold one entry per decoded character.
  if (dx) {
    for (size_t i = 0; i < s.size(); ++i) width += dx[i];
  } else {
    width = RunWidth(*dc, s);
  }
  const POINT logical = Aligned(*dc, x, y, width);
  const POINT d = dc->toDevice(logical.x, logical.y);
  if (dx) {
    // Explicit advances: each character at its own position.
    int pos = d.x;
    for (size_t i = 0; i < s.size(); ++i) {
      DrawTextRun(*dc, *t.get(), vis, pos, d.y, std::u32string_view(s).substr(i, 1));
      pos += dx[i];
    }
  } else {
    DrawTextRun(*dc, *t.get(), vis, d.x, d.y, s);
  }
  if (updateCp) {
    const UINT a = dc->state.textAlign;
    // Centred text leaves the position alone. From x = 100, a run 30 wide moves it to 130 when
    // left-aligned and to 70 when right-aligned.
    if ((a & TA_CENTER) != TA_CENTER) dc->state.position.x += (a & TA_RIGHT) ? -width : width;
  }
  return TRUE;
}

}  // namespace

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
  if (!text && length > 0) return FALSE;
  return Output(hdc, x, y, 0, nullptr, text, length < 0 ? 0 : length, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const INT* dx) {
  // A null text is passed on with length 0, so a call can use ETO_OPAQUE just to fill the
  // rectangle.
  return Output(hdc, x, y, options, rect, text, text ? static_cast<long>(length) : 0, dx);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size) {
  if (!size || length < 0 || (!text && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  *size = SIZE{RunWidth(*dc, Text(text, length)), dc->state.font->metrics().height};
  return TRUE;
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int length, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  if (!size || length < 0 || (!text && length > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const std::u32string s = Text(text, length);
  int fits = 0;
  // Each prefix is measured as a whole, so dx receives cumulative extents, not single character
  // widths. The loop goes on past maxExtent because dx is filled for the full text: prefixes of 7,
  // 14 and 20 with a limit of 15 give dx = {7, 14, 20} and fit = 2.
  for (size_t i = 1; i <= s.size(); ++i) {
    const int w = RunWidth(*dc, std::u32string_view(s).substr(0, i));
    if (dx) dx[i - 1] = w;
    if (w <= maxExtent) fits = static_cast<int>(i);
  }
  if (fit) *fit = fits;
  *size = SIZE{RunWidth(*dc, s), dc->state.font->metrics().height};
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
  if (!tm) return FALSE;
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const Font& f = *dc->state.font;
  const FontMetricsPx& m = f.metrics();
  // Clearing first leaves fields not assigned below, such as tmOverhang, at 0.
  std::memset(tm, 0, sizeof(*tm));
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = f.weight();
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f.logFont().lfItalic;
  tm->tmUnderlined = f.logFont().lfUnderline;
  tm->tmStruckOut = f.logFont().lfStrikeOut;
  // The pitch bit is set for variable pitch fonts (its name says the opposite).
  tm->tmPitchAndFamily = static_cast<BYTE>((m.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                           (f.logFont().lfPitchAndFamily & 0xF0));
  tm->tmCharSet = f.logFont().lfCharSet;
  return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR face) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return 0;
  const char* name = dc->state.font->logFont().lfFaceName;
  const int len = static_cast<int>(strnlen(name, LF_FACESIZE));
  // A null buffer asks for the size needed, terminator included; a real copy returns the
  // characters copied without it. For "Arial" that is 6, while a buffer of 4 receives "Ari" and
  // returns 3.
  if (!face) return len + 1;
  if (size <= 0) return 0;
  const int n = std::min(len, size - 1);
  std::memcpy(face, name, static_cast<size_t>(n));
  face[n] = '\0';
  return n;
}

// Both ends of the range are included, so widths needs last - first + 1 entries.
BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) {
  if (!widths || last < first) return FALSE;
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  for (UINT c = first; c <= last; ++c) {
    const char ch = static_cast<char>(c);
    widths[c - first] = RunWidth(*dc, DecodeAnsi(std::string_view(&ch, 1)));
  }
  return TRUE;
}
