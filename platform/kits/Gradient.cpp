/*
 * Blends a row of colour stops in integer arithmetic and paints the result in strips one pixel
 * thick, with FillGradient asking GradientColorAt for the colour of each strip.
 */
#include "platform/kits/Gradient.h"

namespace kits {
namespace {

// Working in int lets a channel fall as well as rise: 200 to 100 at 1/4 gives 175.
BYTE Lerp(BYTE a, BYTE b, int num, int den) {
  return static_cast<BYTE>(a + (static_cast<int>(b) - a) * num / den);
}

}  // namespace

COLORREF GradientColorAt(std::span<const COLORREF> stops, int pos, int length) {
  if (stops.empty()) return 0;
  if (stops.size() == 1 || length <= 1) return stops.front();
  if (pos <= 0) return stops.front();
  // Returning the last stop here keeps seg + 1 in range below. With three stops, length 101 and
  // pos 75, scaled is 150, so seg is 1 and num 50: halfway from the second stop to the third.
  if (pos >= length - 1) return stops.back();
  const int segments = static_cast<int>(stops.size()) - 1;
  // Position scaled onto the segments without floating point: seg.frac of segments.
  const long long scaled = static_cast<long long>(pos) * segments;
  const int den = length - 1;
  const int seg = static_cast<int>(scaled / den);
  const int num = static_cast<int>(scaled % den);
  const COLORREF a = stops[seg];
  const COLORREF b = stops[seg + 1];
  return RGB(Lerp(GetRValue(a), GetRValue(b), num, den), Lerp(GetGValue(a), GetGValue(b), num, den),
             Lerp(GetBValue(a), GetBValue(b), num, den));
}

void FillGradient(HDC hdc, const RECT& rect, std::span<const COLORREF> stops, int span, int offset,
                  bool vertical) {
  if (hdc == nullptr || stops.empty()) return;
  const int length = vertical ? rect.bottom - rect.top : rect.right - rect.left;
  if (length <= 0 || span <= 0) return;
  for (int i = 0; i < length; ++i) {
    int pos = (i + offset) % span;
    // The remainder keeps the sign of a negative offset: -3 with span 10 becomes 7.
    if (pos < 0) pos += span;
    HBRUSH brush = ::CreateSolidBrush(GradientColorAt(stops, pos, span));
    RECT strip = rect;
    if (vertical) {
      strip.top = rect.top + i;
      strip.bottom = strip.top + 1;
    } else {
      strip.left = rect.left + i;
      strip.right = strip.left + 1;
    }
    ::FillRect(hdc, &strip, brush);
    ::DeleteObject(brush);
  }
}

}  // namespace kits
