/*
 * Turns a press on a scroll bar into scroll messages. The constructor settles the bar's direction
 * and the window to notify; track() drops presses the bar must ignore, finds the part hit and runs
 * a mouse loop that repeats for arrows and track or follows the thumb. The pressed part and drag
 * position live in the window's scroll record, accessed under the table lock, which is released
 * before messages are sent or redraws requested.
 */
#include "platform/user/ScrollTracker.h"

#include "platform/user/FrameGeometry.h"
#include "platform/user/MouseLoop.h"
#include "platform/user/UserInternal.h"

namespace plat::wm {
namespace {

constexpr WORD CodeOf(ScrollPart p) {
  switch (p) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

ScrollTracker::ScrollTracker(HWND hwnd, int bar) : hwnd_(hwnd), bar_(bar) {
  auto w = LookupQuiet(hwnd);
  if (!w) return;
  auto lock = LockTable();
  if (bar == SB_CTL) {
    vertical_ = (w->style & SBS_VERT) != 0;
    // A control's notifications go to its parent (its owner when it has none).
    if (w->isChild() && w->parent && !w->parent->isDesktop) target_ = w->parent->hwnd;
    else target_ = w->owner;
  } else {
    vertical_ = bar == SB_VERT;
    target_ = hwnd;
  }
}

// When the window is gone this yields an empty bar, on which hit() finds nothing.
ScrollBarGeometry ScrollTracker::geometry() const {
  RECT r{};
  ScrollBarState s;
  if (auto w = LookupQuiet(hwnd_)) {
    auto lock = LockTable();
    s = w->scroll[bar_];
    if (bar_ == SB_CTL) {
      const POINT o = w->clientOriginOnScreen();
      const RECT c = w->clientRect();
      r = RECT{o.x, o.y, o.x + c.right, o.y + c.bottom};
    } else {
      r = FrameGeometry(w->screenRect(), w->style, w->exStyle).scrollBar(bar_);
    }
  }
  return ScrollBarGeometry(r, vertical_, s.min, s.max, s.page, s.tracking ? s.trackPos : s.pos);
}

void ScrollTracker::notify(WORD code, int pos) const {
  if (!target_) return;
  const LPARAM control = bar_ == SB_CTL ? reinterpret_cast<LPARAM>(hwnd_) : 0;
  // Only the low 16 bits of pos fit beside the code: 70000 arrives as 4464. During a drag
  // SIF_TRACKPOS gives the full value.
  SendMessageA(target_, vertical_ ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), control);
}

void ScrollTracker::setPressed(int part) {
  auto w = LookupQuiet(hwnd_);
  if (!w) return;
  bool changed;
  {
    auto lock = LockTable();
    changed = w->scroll[bar_].pressedPart != part;
    w->scroll[bar_].pressedPart = part;
  }
  // Pointer moves and timer ticks call this repeatedly; only a real change repaints.
  if (!changed) return;
  if (bar_ == SB_CTL) InvalidateRect(hwnd_, nullptr, TRUE);
  else RedrawFrame(hwnd_);
}

void ScrollTracker::track(POINT pt) {
  auto w = LookupQuiet(hwnd_);
  if (!w || !target_) return;
  UINT disabled;
  bool scrollable;
  {
    auto lock = LockTable();
    disabled = w->scroll[bar_].disabledArrows;
    scrollable = w->scroll[bar_].canScroll() && !(w->style & WS_DISABLED);
  }
  // A bar with nothing to scroll, or disabled, does not answer the mouse.
  if (!scrollable || (disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH) return;
  const ScrollPart part = geometry().hit(pt);
  if (part == ScrollPart::None) return;
  if (part == ScrollPart::LineUp && (disabled & ESB_DISABLE_LTUP)) return;
  if (part == ScrollPart::LineDown && (disabled & ESB_DISABLE_RTDN)) return;
  if (part == ScrollPart::Thumb) {
    trackThumb(pt);
  } else {
    trackRepeating(part, pt);
  }
  if (IsWindow(hwnd_)) notify(SB_ENDSCROLL);
}

void ScrollTracker::trackRepeating(ScrollPart part, POINT pt) {
  MouseLoop loop(hwnd_);
  POINT pointer = pt;
  bool first = true;
  setPressed(static_cast<int>(part));
  notify(CodeOf(part));
  // One message has already gone out; the next is due after 400 ms, and the first tick then
  // shortens the interval to 50 ms.
  loop.setTimer(kFirstRepeatMs);
  // The page parts move with the thumb: the pointer is "on" the part only while the part
  // found under it now is still the one pressed, so a page repeat stops at the thumb.
  const auto onPart = [&] { return geometry().hit(pointer) == part; };
  loop.run(
      [&](POINT p) {
        pointer = p;
        setPressed(onPart() ? static_cast<int>(part) : 0);
      },
      [&] {
        if (first) {
          first = false;
          loop.setTimer(kRepeatMs);
        }
        // Tested again on each tick because the handler may have moved the thumb under a still
        // pointer. Off the part the timer keeps running without sending, so scrolling resumes when
        // the pointer returns.
        const bool on = onPart();
        setPressed(on ? static_cast<int>(part) : 0);
        if (on) notify(CodeOf(part));
      },
      nullptr);
  loop.killTimer();
  setPressed(0);
}

void ScrollTracker::trackThumb(POINT pt) {
  auto w = LookupQuiet(hwnd_);
  if (!w) return;
  const ScrollBarGeometry start = geometry();
  // How far into the thumb the press landed, so the thumb does not jump to the pointer. With the
  // thumb at 99 and a press at 105, grab is 6; moving to 125 puts the thumb's edge at 119.
  const int grab = start.along(pt) - start.thumbOffset();
  int trackPos;
  {
    auto lock = LockTable();
    ScrollBarState& s = w->scroll[bar_];
    // From here geometry() places the thumb at trackPos, and ScrollBarState::apply() leaves
    // trackPos alone when a handler sets the position.
    s.tracking = true;
    s.trackPos = s.pos;
    trackPos = s.pos;
  }
  setPressed(static_cast<int>(ScrollPart::Thumb));
  MouseLoop loop(hwnd_);
  const auto follow = [&](POINT p) {
    // The geometry at the position the drag began, so the thumb stays under the pointer.
    const int pos = start.positionForThumbAt(start.along(p) - grab);
    if (pos == trackPos) return;
    trackPos = pos;
    {
      auto lock = LockTable();
      // Stored before the message goes out, so a handler asking for SIF_TRACKPOS gets this
      // position.
      w->scroll[bar_].trackPos = pos;
    }
    if (bar_ == SB_CTL) InvalidateRect(hwnd_, nullptr, TRUE);
    else RedrawFrame(hwnd_);
    notify(SB_THUMBTRACK, pos);
  };
  POINT release = pt;
  const bool done = loop.run(follow, nullptr, &release);
  if (done) {
    follow(release);
    // The tracking position stays readable (SIF_TRACKPOS) while the window takes it.
    notify(SB_THUMBPOSITION, trackPos);
  }
  {
    auto lock = LockTable();
    ScrollBarState& s = w->scroll[bar_];
    // If no handler stored a new pos, the thumb returns to where the drag began.
    s.tracking = false;
    s.trackPos = s.pos;
  }
  setPressed(0);
  if (bar_ == SB_CTL) InvalidateRect(hwnd_, nullptr, TRUE);
  else RedrawFrame(hwnd_);
}

}  // namespace plat::wm
