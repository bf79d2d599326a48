// The automatic second images of the owner-drawn buttons: a gray or darker copy of an icon
// or a bitmap. Black pixels of an icon (and the transparent colour of a bitmap) are kept, so
// the copy keeps the shape of the original; the icon's mask is kept as it is.
#pragma once

#include "platform/Platform.h"

namespace buttonimages {

// Luminance gray: 0.299 R + 0.587 G + 0.114 B, truncated.
COLORREF GrayOf(COLORREF c);
// Every channel at 75 %, truncated.
COLORREF DarkerOf(COLORREF c);

// A new icon (NULL when the original cannot be read); the caller destroys it.
HICON GrayIcon(HICON icon);
HICON DarkerIcon(HICON icon);
// A new bitmap (NULL when the original cannot be read); the caller deletes it.
HBITMAP GrayBitmap(HBITMAP bitmap, COLORREF transparent);
HBITMAP DarkerBitmap(HBITMAP bitmap, COLORREF transparent);

}  // namespace buttonimages
