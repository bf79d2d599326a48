/*
 * Keeps a scroll bar's values consistent: apply() stores the masked fields, then pulls page and
 * position back into range, and fill() reads them out.
 */
#include "platform/user/ScrollBarState.h"

#include <algorithm>
#include <cstdint>

namespace plat::wm {

int ScrollBarState::maxPos() const {
  const std::int64_t last = static_cast<std::int64_t>(max) - std::max<std::int64_t>(static_cast<std::int64_t>(page) - 1, 0);
  return static_cast<int>(std::max<std::int64_t>(last, min));
}

int ScrollBarState::apply(const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    min = info.nMin;
    // A maximum below the minimum is taken as an empty range at the minimum.
    max = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) page = info.nPage;
  if (info.fMask & SIF_POS) pos = info.nPos;
  const std::int64_t size = static_cast<std::int64_t>(max) - min + 1;
  if (static_cast<std::int64_t>(page) > size) page = static_cast<UINT>(size);
  // Runs whatever the mask says, so a new range or page alone can move pos. It follows the page
  // clamp because maxPos() reads page: range 0..100 with page 10 turns 120 into 91.
  pos = std::clamp(pos, min, maxPos());
  if (!tracking) trackPos = pos;
  return pos;
}

void ScrollBarState::fill(SCROLLINFO& info) const {
  if (info.fMask & SIF_RANGE) {
    info.nMin = min;
    info.nMax = max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = page;
  if (info.fMask & SIF_POS) info.nPos = pos;
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = tracking ? trackPos : pos;
}

}  // namespace plat::wm
