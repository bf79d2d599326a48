// DrawText: formatted text in a rectangle (see DrawTextLayout for the line rules).
#include <algorithm>

#include "platform/gdi/AnsiText.h"
#include "platform/gdi/DrawTextLayout.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/TextEngine.h"
#include "platform/gdi/TextRun.h"
#include "platform/gdi/WinGdi.h"

using namespace plat::gdi;

namespace {

int Draw(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format, const DRAWTEXTPARAMS* params) {
  if (!rect || (!text && length != 0)) return 0;
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return 0;
  const std::u32string s = DecodeAnsi(std::string_view(text ? text : "", AnsiLength(text, length)));
  // The DC must have a font selected, as the pointer is used unchecked.
  const FontMetricsPx& m = dc->state.font->metrics();
  const int tabChars = (format & DT_TABSTOP) ? std::max(1, static_cast<int>((format >> 8) & 0xFF))
                                             : (params && params->iTabLength > 0 ? params->iTabLength : 8);
  // Bits 8 to 15 also carry DT_NOCLIP, DT_EXTERNALLEADING, DT_CALCRECT and DT_NOPREFIX, so this
  // must come before the layout and the tests below; a tab size of 4 would otherwise read as
  // DT_CALCRECT.
  if (format & DT_TABSTOP) format &= ~0xFF00u;  // the high byte was the tab size, not flags
  DrawTextLayout layout([&](std::u32string_view t) { return RunWidth(*dc, t); }, tabChars * m.aveCharWidth);
  RECT r = *rect;
  if (params) {
    r.left += params->iLeftMargin;
    r.right -= params->iRightMargin;
  }
  const int maxWidth = std::max<LONG>(0, r.right - r.left);
  std::vector<LaidLine> lines = layout.layout(s, format, maxWidth);
  const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  // Empty text yields no lines but still counts as one line high.
  const int count = std::max<int>(1, static_cast<int>(lines.size()));
  const int textHeight = count * lineHeight;
  int widest = 0;
  for (const LaidLine& l : lines) widest = std::max(widest, l.width);

  int top = r.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) top = r.top + ((r.bottom - r.top) - textHeight) / 2;
    else if (format & DT_BOTTOM) top = r.bottom - textHeight;
  }
  // Measured from the rectangle's top to the bottom of the text. For a rectangle from 10 to 50 and
  // one 16-pixel line with DT_VCENTER, top is 22 and the result is 12 + 16 = 28.
  const int result = (top - rect->top) + textHeight;
  // Measuring returns before the target is opened, so nothing is drawn. The width adds both
  // margins back because the lines were laid out in the narrowed r.
  if (format & DT_CALCRECT) {
    // The rectangle grows or shrinks to the text: the left and top stay.
    rect->right = rect->left + widest + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }
  TargetAccess t(*dc);
  if (!t) return 0;
  Region vis = dc->visibleOn(*t.get());
  // r already has the margins taken off, so text is cut at the margins and not at the caller's
  // rectangle.
  if (!(format & DT_NOCLIP)) vis.intersect(Region(dc->toDevice(r)));
  const bool hide = (format & DT_HIDEPREFIX) != 0;
  const bool prefixOnly = (format & DT_PREFIXONLY) != 0;
  int y = top;
  for (const LaidLine& line : lines) {
    int x = r.left;
    // Each line is placed by its own width: a 40-pixel line in a 100-pixel space starts 30 pixels
    // in. A line wider than the space gets a negative offset and overhangs both sides.
    if (format & DT_CENTER) x = r.left + (maxWidth - line.width) / 2;
    else if (format & DT_RIGHT) x = r.right - line.width;
    const POINT d = dc->toDevice(x, y);
    for (const LaidSegment& seg : line.segments) {
      static const std::vector<std::pair<int, int>> kNone;
      DrawTextRun(*dc, *t.get(), vis, d.x + seg.x, d.y, seg.text, hide ? kNone : seg.underline, prefixOnly);
    }
    y += lineHeight;
  }
  return result;
}

}  // namespace

int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format) {
  return Draw(hdc, text, length, rect, format, nullptr);
}

int DrawTextExA(HDC hdc, LPSTR text, int length, LPRECT rect, UINT format, DRAWTEXTPARAMS* params) {
  // A wrong size is refused before any other field is read.
  if (params && params->cbSize != sizeof(DRAWTEXTPARAMS)) return 0;
  const int h = Draw(hdc, text, length, rect, format, params);
  if (params) params->uiLengthDrawn = static_cast<UINT>(AnsiLength(text, length));
  return h;
}
