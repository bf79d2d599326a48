/*
 * Turns a bar's rectangle, range, page and position into pixel offsets along the bar, once in the
 * constructor; the part rectangles, hit testing and drag positions all derive from those offsets.
 * Offsets run from the bar's top or left end, and part() turns them back into coordinates. Range
 * arithmetic uses 64 bits, since the span of a full int range does not fit in 32.
 */
#include "platform/user/ScrollBarGeometry.h"

#include <algorithm>
#include <cstdint>

#include "platform/user/UserSeams.h"

namespace plat {

ScrollBarGeometry::ScrollBarGeometry(RECT bar, bool vertical, int min, int max, UINT page, int pos)
    : bar_(bar), vertical_(vertical), min_(min) {
  const int len = std::max(0, length());
  const int thick = vertical ? bar.right - bar.left : bar.bottom - bar.top;
  // Arrows are square; on a bar too short for two, they share its length.
  arrow_ = std::min(std::max(thick, 0), len / 2);
  const std::int64_t lastPos =
      static_cast<std::int64_t>(max) - std::max<std::int64_t>(static_cast<std::int64_t>(page) - 1, 0);
  maxPos_ = static_cast<int>(std::max<std::int64_t>(lastPos, min));
  const int trackLen = len - 2 * arrow_;
  // Returning here leaves thumbLength_ at 0, which hasThumb() tests. It also keeps the divisor
  // below above zero and the clamp's bounds in order.
  if (maxPos_ <= min || trackLen < kMinThumb) return;
  const std::int64_t range = static_cast<std::int64_t>(max) - min + 1;
  // Without a page the thumb is square, as the platform draws the classic bar.
  std::int64_t t = page ? static_cast<std::int64_t>(trackLen) * page / range : std::max(thick, 0);
  thumbLength_ = static_cast<int>(std::clamp<std::int64_t>(t, kMinThumb, trackLen));
  const int room = trackLen - thumbLength_;
  const std::int64_t p = std::clamp<std::int64_t>(pos, min, maxPos_);
  // A vertical bar 16 wide and 200 tall with range 0..100, page 10 and pos 50 has arrow_ 16,
  // maxPos_ 91 and a thumb of 168 * 10 / 101 = 16; room is 152, so the offset is 16 + 152 * 50 /
  // 91 = 99.
  thumbOffset_ = arrow_ + static_cast<int>(room * (p - min) / (static_cast<std::int64_t>(maxPos_) - min));
}

RECT ScrollBarGeometry::part(int from, int to) const {
  if (to < from) to = from;
  if (vertical_) return RECT{bar_.left, bar_.top + from, bar_.right, bar_.top + to};
  return RECT{bar_.left + from, bar_.top, bar_.left + to, bar_.bottom};
}

RECT ScrollBarGeometry::thumb() const {
  // An empty rectangle contains no point, so a press on a track without a thumb hits nothing.
  if (!hasThumb()) return part(arrow_, arrow_);
  return part(thumbOffset_, thumbOffset_ + thumbLength_);
}

RECT ScrollBarGeometry::pageUp() const {
  if (!hasThumb()) return part(arrow_, arrow_);
  return part(arrow_, thumbOffset_);
}

RECT ScrollBarGeometry::pageDown() const {
  if (!hasThumb()) return part(length() - arrow_, length() - arrow_);
  return part(thumbOffset_ + thumbLength_, length() - arrow_);
}

RECT ScrollBarGeometry::rectOf(ScrollPart p) const {
  switch (p) {
    case ScrollPart::LineUp: return lineUp();
    case ScrollPart::PageUp: return pageUp();
    case ScrollPart::Thumb: return thumb();
    case ScrollPart::PageDown: return pageDown();
    case ScrollPart::LineDown: return lineDown();
    default: return RECT{};
  }
}

ScrollPart ScrollBarGeometry::hit(POINT pt) const {
  if (!PtInRect(&bar_, pt)) return ScrollPart::None;
  for (ScrollPart p : {ScrollPart::LineUp, ScrollPart::LineDown, ScrollPart::Thumb, ScrollPart::PageUp,
                       ScrollPart::PageDown}) {
    RECT r = rectOf(p);
    if (PtInRect(&r, pt)) return p;
  }
  return ScrollPart::None;
}

int ScrollBarGeometry::positionForThumbAt(int offset) const {
  if (!hasThumb()) return min_;
  const int room = length() - 2 * arrow_ - thumbLength_;
  if (room <= 0) return min_;
  // Dragging past either end pins the result at min_ or maxPos_. In the constructor's example
  // offset 99 gives into 83, and (83 * 91 + 76) / 152 = 50 again.
  const std::int64_t into = std::clamp(offset - arrow_, 0, room);
  const std::int64_t span = static_cast<std::int64_t>(maxPos_) - min_;
  // Rounded to the nearest position, so the thumb lands where it was let go.
  return min_ + static_cast<int>((into * span + room / 2) / room);
}

}  // namespace plat
