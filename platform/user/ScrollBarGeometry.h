// Where the parts of a scroll bar lie: the two arrows, the track and the thumb sized by
// the page. One place for the rectangles, so painting, hit testing and thumb dragging of
// window bars and scroll bar controls always agree.
#pragma once

#include "platform/user/WinUser.h"

namespace plat {

enum class ScrollPart { None = 0, LineUp, PageUp, Thumb, PageDown, LineDown };

class ScrollBarGeometry {
 public:
  // A thumb never gets shorter than this, so it stays something to grab.
  static constexpr int kMinThumb = 8;

  // bar: the whole bar (any coordinates); the range values as SetScrollInfo left them.
  ScrollBarGeometry(RECT bar, bool vertical, int min, int max, UINT page, int pos);

  RECT lineUp() const { return part(0, arrow_); }
  RECT lineDown() const { return part(length() - arrow_, length()); }
  RECT track() const { return part(arrow_, length() - arrow_); }
  // Empty when the track is too short for a thumb or the range leaves nothing to scroll.
  RECT thumb() const;
  RECT pageUp() const;
  RECT pageDown() const;
  bool hasThumb() const { return thumbLength_ > 0; }
  RECT rectOf(ScrollPart p) const;
  ScrollPart hit(POINT pt) const;
  // The position that puts the thumb's leading edge at offset (along the bar, from its start).
  int positionForThumbAt(int offset) const;
  // pt's offset along the bar from its start.
  int along(POINT pt) const { return vertical_ ? pt.y - bar_.top : pt.x - bar_.left; }
  int thumbOffset() const { return thumbOffset_; }

 private:
  int length() const { return vertical_ ? bar_.bottom - bar_.top : bar_.right - bar_.left; }
  RECT part(int from, int to) const;

  RECT bar_;
  bool vertical_;
  int min_;
  int maxPos_;
  int arrow_ = 0;
  int thumbLength_ = 0;
  int thumbOffset_ = 0;  // from the bar's start
};

}  // namespace plat
