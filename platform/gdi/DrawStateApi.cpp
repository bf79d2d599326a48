// DrawState: text, icons, bitmaps and owner drawings in the normal, disabled (embossed),
// mono and union looks. The disabled look draws the image's shape in COLOR_3DHILIGHT one
// pixel right and down, then in COLOR_3DSHADOW in place. An image's shape: an icon's opaque
// pixels, text's glyphs, and a bitmap's pixels that are neither white nor the 3D face
// colour (the backgrounds bitmap art is drawn on).
#include <algorithm>
#include <cstring>

#include "platform/gdi/AnsiText.h"
#include "platform/gdi/ArgbDraw.h"
#include "platform/gdi/DrawTextLayout.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/TextEngine.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/WinUserConstants.h"

using namespace plat::gdi;

namespace {

// The image as straight ARGB, its alpha marking the shape.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Pixel> argb;
  bool valid = false;
};

Picture TextPicture(DeviceContext& dc, LPCSTR text, WPARAM length, bool prefix, bool hidePrefix) {
  Picture p;
  if (!text) return p;
  std::u32string s = DecodeAnsi(std::string_view(text, length ? length : std::strlen(text)));
  std::vector<int> marks;
  if (prefix) s = DrawTextLayout::StripPrefixes(s, &marks);
  std::vector<std::pair<int, int>> underline;
  if (!hidePrefix) {
    for (int m : marks) underline.emplace_back(m, m + 1);
  }
  const Font& font = *dc.state.font;
  const Coverage cov = TextEngine::get().render(font, s, underline);
  p.width = std::max(1, TextEngine::get().width(font, s));
  p.height = font.metrics().height;
  p.argb.assign(static_cast<size_t>(p.width) * p.height, 0);
  const Pixel color = dc.textPixel();
  for (int y = 0; y < std::min(p.height, cov.height); ++y) {
    for (int x = 0; x < p.width; ++x) {
      const int cx = x + cov.originX;
      if (cx < 0 || cx >= cov.width) continue;
      const unsigned a = cov.at(cx, y);
      p.argb[static_cast<size_t>(y) * p.width + x] = (a << 24) | color;
    }
  }
  p.valid = true;
  return p;
}

Picture BitmapPicture(HBITMAP hbm) {
  Picture p;
  auto bm = LookupBitmap(hbm);
  if (!bm) return p;
  bm->pullFromDib();
  p.width = bm->width();
  p.height = bm->height();
  p.argb.resize(static_cast<size_t>(p.width) * p.height);
  const Pixel face = ToPixel(SysColor(COLOR_3DFACE));
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const Pixel c = bm->at(x, y) & kRgbMask;
      // Shape bit kept in bit 24 (alpha 1 means "background" for the disabled look).
      p.argb[static_cast<size_t>(y) * p.width + x] = c | ((c == kWhitePixel || c == face) ? 0x01000000u : 0xFF000000u);
    }
  }
  p.valid = true;
  return p;
}

Picture IconPicture(HICON hicon) {
  Picture p;
  auto icon = Find<Icon>(hicon);
  if (!icon) return p;
  p.width = icon->width;
  p.height = icon->height;
  p.argb = icon->argb;
  p.valid = true;
  return p;
}

// For the disabled look the light parts of an icon count as background, as they would in its
// monochrome copy, so a light glyph on a dark face stays readable in the emboss.
void LightPartsAsBackground(Picture& p) {
  for (Pixel& px : p.argb) {
    const unsigned a = px >> 24;
    const unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    if (a >= 128 && r * 30 + g * 59 + b * 11 >= 200 * 100) px = (px & kRgbMask) | 0x01000000u;
  }
}

Picture ComplexPicture(HDC hdc, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int cx, int cy) {
  Picture p;
  if (!proc || cx <= 0 || cy <= 0) return p;
  HDC mem = CreateCompatibleDC(hdc);
  HBITMAP bm = CreateCompatibleBitmap(hdc, cx, cy);
  HGDIOBJ old = SelectObject(mem, bm);
  RECT all{0, 0, cx, cy};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  proc(mem, data, wData, cx, cy);
  p = BitmapPicture(bm);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  return p;
}

void Stamp(Bitmap& t, const Region& vis, const RECT& dst, const Picture& pic, Pixel color, bool checker) {
  const Pixel ink = t.mono() ? ToMono(color) : color;
  ForEachScaled(t, vis, dst, pic.argb, pic.width, pic.height, [&](Pixel& d, Pixel s, int x, int y) {
    if ((s >> 24) < 128) return;
    if (checker && ((x + y) % 2)) return;
    d = ink;
  });
}

}  // namespace

BOOL DrawStateA(HDC hdc, HBRUSH brush, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y,
                int cx, int cy, UINT flags) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return FALSE;
  const UINT kind = flags & 0x000F;
  const UINT state = flags & 0x0FF0;
  if (kind == DST_COMPLEX && state == DSS_NORMAL) {
    // Normal owner drawing goes straight to the DC, moved to (x, y).
    if (!proc) return FALSE;
    POINT old;
    OffsetViewportOrgEx(hdc, x, y, &old);
    const BOOL ok = proc(hdc, data, wData, cx, cy);
    SetViewportOrgEx(hdc, old.x, old.y, nullptr);
    return ok;
  }
  Picture pic;
  switch (kind) {
    case DST_TEXT:
    case DST_PREFIXTEXT:
      pic = TextPicture(*dc, reinterpret_cast<LPCSTR>(data), wData, kind == DST_PREFIXTEXT, (flags & DSS_HIDEPREFIX) != 0);
      break;
    case DST_ICON: pic = IconPicture(reinterpret_cast<HICON>(data)); break;
    case DST_BITMAP: pic = BitmapPicture(reinterpret_cast<HBITMAP>(data)); break;
    case DST_COMPLEX: pic = ComplexPicture(hdc, proc, data, wData, cx, cy); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  if (!pic.valid) return FALSE;
  if (cx <= 0) cx = pic.width;
  if (cy <= 0) cy = pic.height;
  TargetAccess t(*dc);
  if (!t) return FALSE;
  const Region vis = dc->visibleOn(*t.get());
  const RECT dst = dc->toDevice(RECT{x, y, x + cx, y + cy});
  Bitmap& b = *t.get();
  if (state & DSS_DISABLED) {
    if (kind == DST_ICON) LightPartsAsBackground(pic);
    const RECT shifted{dst.left + 1, dst.top + 1, dst.right + 1, dst.bottom + 1};
    Stamp(b, vis, shifted, pic, ToPixel(SysColor(COLOR_3DHILIGHT)), false);
    Stamp(b, vis, dst, pic, ToPixel(SysColor(COLOR_3DSHADOW)), false);
    return TRUE;
  }
  if (state & DSS_MONO) {
    auto br = brush ? BrushArg(brush) : nullptr;
    Stamp(b, vis, dst, pic, br ? ToPixel(br->color) : dc->textPixel(), false);
    return TRUE;
  }
  // Normal: the picture itself (bitmaps opaque, icons and text by their alpha).
  if (kind == DST_BITMAP || kind == DST_COMPLEX) {
    for (Pixel& p : pic.argb) p |= 0xFF000000u;
  }
  CompositeArgb(b, vis, dst, pic.argb, pic.width, pic.height);
  if (state & DSS_UNION) {
    auto br = brush ? BrushArg(brush) : nullptr;
    Stamp(b, vis, dst, pic, br ? ToPixel(br->color) : ToPixel(SysColor(COLOR_HIGHLIGHT)), true);
  }
  return TRUE;
}
