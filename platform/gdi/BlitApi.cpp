// Block transfers between DCs with the ternary raster operations, stretching, transparency
// and alpha. Between a monochrome and a colour surface the platform's conversions apply:
// monochrome to colour, white pixels become the destination's background colour and black
// ones its text colour; colour to monochrome, pixels of the source's background colour become
// white and all others black.
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WindowSurfaces.h"
#include "platform/kernel/KernelObject.h"

using namespace plat::gdi;

namespace {

struct Source {
  const Pixel* base = nullptr;  // row 0; rows are `stride` pixels apart
  size_t stride = 0;
  std::vector<Pixel> copy;  // a snapshot when the source is the target, so the blit reads the old pixels
  int width = 0;
  int height = 0;
  bool mono = false;
  Pixel bk = kWhitePixel;  // the source DC's background colour
  Pixel at(int x, int y) const { return base[static_cast<size_t>(y) * stride + x]; }
  const Pixel* row(int y) const { return base + static_cast<size_t>(y) * stride; }
};

// The source's pixels as the blit reads them: the bitmap itself, or a copy of it when the
// blit writes onto that same bitmap.
Source SourceOf(const Bitmap& bm, Pixel bk, const Bitmap& target) {
  Source s;
  s.width = bm.width();
  s.height = bm.height();
  s.mono = bm.mono();
  s.bk = bk;
  if (&bm != &target) {
    s.base = bm.row(0);
    s.stride = bm.height() > 1 ? static_cast<size_t>(bm.row(1) - bm.row(0)) : static_cast<size_t>(bm.width());
    return s;
  }
  s.copy.resize(static_cast<size_t>(s.width) * s.height);
  for (int y = 0; y < s.height; ++y) std::copy_n(bm.row(y), s.width, s.copy.begin() + static_cast<size_t>(y) * s.width);
  s.base = s.copy.data();
  s.stride = static_cast<size_t>(s.width);
  return s;
}

struct Mapping {
  RECT dst;   // normalised, device
  RECT src;   // normalised, source device
  bool flipX = false;
  bool flipY = false;
  // Source coordinate of destination pixel (x, y).
  int sx(int x) const {
    const long w = dst.right - dst.left, sw = src.right - src.left;
    long i = (2L * (x - dst.left) + 1) * sw / (2 * w);
    if (flipX) i = sw - 1 - i;
    return static_cast<int>(src.left + i);
  }
  int sy(int y) const {
    const long h = dst.bottom - dst.top, sh = src.bottom - src.top;
    long i = (2L * (y - dst.top) + 1) * sh / (2 * h);
    if (flipY) i = sh - 1 - i;
    return static_cast<int>(src.top + i);
  }
};

Mapping Map(POINT d, int cx, int cy, POINT s, int cxSrc, int cySrc) {
  // A negative extent runs left (up) from its start pixel: x, x-1, ... x+cx+1.
  auto span = [](int start, int extent) {
    return extent >= 0 ? std::make_pair(start, start + extent) : std::make_pair(start + extent + 1, start + 1);
  };
  Mapping m;
  const auto [dl, dr] = span(d.x, cx);
  const auto [dt, db] = span(d.y, cy);
  const auto [sl, sr] = span(s.x, cxSrc);
  const auto [st, sb] = span(s.y, cySrc);
  m.dst = RECT{dl, dt, dr, db};
  m.src = RECT{sl, st, sr, sb};
  m.flipX = (cx < 0) != (cxSrc < 0);
  m.flipY = (cy < 0) != (cySrc < 0);
  return m;
}

// The source pixel as the destination sees it.
Pixel Convert(const Source& src, Pixel s, const DeviceContext& dst, bool dstMono) {
  s &= kRgbMask;
  if (src.mono && !dstMono) return s == kWhitePixel ? dst.bkPixel() : dst.textPixel();
  if (!src.mono && dstMono) return s == src.bk ? kWhitePixel : kBlackPixel;
  return s;
}

// The general transfer: for each visible destination pixel whose source pixel exists,
// op(dstX, dstY, srcPixelConverted, destPixel) -> optional new pixel.
template <class Op>
void Transfer(DeviceContext& dc, Bitmap& t, const Region& vis, const Mapping& m, const Source* src, Op op) {
  if (m.dst.right <= m.dst.left || m.dst.bottom <= m.dst.top) return;
  if (src && (m.src.right <= m.src.left || m.src.bottom <= m.src.top)) return;
  const bool mono = t.mono();
  ForEachVisible(vis, m.dst, [&](int x, int y) {
    Pixel s = 0;
    if (src) {
      const int sx = m.sx(x), sy = m.sy(y);
      if (sx < 0 || sy < 0 || sx >= src->width || sy >= src->height) return;
      s = Convert(*src, src->at(sx, sy), dc, mono);
    }
    Pixel out;
    if (op(x, y, s, t.at(x, y), out)) t.put(x, y, mono ? ToMono(out & kRgbMask) : out);
  });
}

// A plain copy at the source's size (how windows put their off-screen pictures on screen):
// row by row. False when the mapping stretches or flips, for the general transfer.
bool CopyUnscaled(const DeviceContext& dc, Bitmap& t, const Region& vis, const Mapping& m, const Source& src) {
  if (m.flipX || m.flipY) return false;
  if (m.dst.right - m.dst.left != m.src.right - m.src.left || m.dst.bottom - m.dst.top != m.src.bottom - m.src.top)
    return false;
  if (m.dst.right <= m.dst.left || m.dst.bottom <= m.dst.top) return true;
  const bool mono = t.mono();
  const int dx = m.src.left - m.dst.left, dy = m.src.top - m.dst.top;
  vis.forEachRectIn(m.dst, [&](const RECT& r) {
    // Only destination pixels whose source pixel exists.
    const int left = std::max<int>(r.left, -dx), right = std::min<int>(r.right, src.width - dx);
    const int top = std::max<int>(r.top, -dy), bottom = std::min<int>(r.bottom, src.height - dy);
    for (int y = top; y < bottom; ++y) {
      Pixel* row = t.row(y);
      const Pixel* from = src.row(y + dy);
      for (int x = left; x < right; ++x) {
        const Pixel out = Convert(src, from[x + dx], dc, mono) & kRgbMask;
        row[x] = mono ? ToMono(out) : out;
      }
    }
  });
  return true;
}

// A copy at the source's size from another surface, or a fill with a solid brush, paints every
// pixel it reaches whatever was there.
void SkipParentUnderCoveredByBlit(const DeviceContext& dc, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc,
                                  int cxSrc, int cySrc, DWORD rop) {
  // Most blits come with nothing pending: the source is not looked at for them.
  if (dc.kind != DcKind::Window || cx <= 0 || cy <= 0 || !WindowSurfaces::get().pendingUnder(dc.hwnd)) return;
  const POINT d = dc.toDevice(x, y);
  RECT covered{d.x, d.y, d.x + cx, d.y + cy};
  if (rop == SRCCOPY) {
    auto sdc = LookupDc(hdcSrc);
    // A copy from the window's own pixels reads what its parent is to show there.
    if (!sdc || cx != cxSrc || cy != cySrc || (sdc->kind == DcKind::Window && sdc->hwnd == dc.hwnd)) return;
    auto source = sdc->target();
    if (!source) return;
    const POINT s = sdc->toDevice(xSrc, ySrc);
    covered = RECT{std::max(covered.left, d.x - s.x), std::max(covered.top, d.y - s.y),
                   std::min(covered.right, d.x - s.x + source->width()), std::min(covered.bottom, d.y - s.y + source->height())};
  } else if (rop != PATCOPY || !dc.state.brush || (dc.state.brush->style != BS_SOLID && !dc.state.brush->dcBrush)) {
    return;
  }
  SkipParentUnderCoveredBy(dc, covered);
}

BOOL RopBlit(HDC hdcDst, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc, int cxSrc,
             int cySrc, DWORD rop) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdcDst);
  if (!dc) return FALSE;
  SkipParentUnderCoveredByBlit(*dc, x, y, cx, cy, hdcSrc, xSrc, ySrc, cxSrc, cySrc, rop);
  TargetAccess t(*dc);
  if (!t) return FALSE;
  std::optional<Source> src;
  if (RopUsesSource(rop)) {
    auto sdc = LookupDc(hdcSrc);
    if (!sdc) return FALSE;
    TargetAccess st(*sdc);
    if (!st) return FALSE;
    src = SourceOf(*st.get(), sdc->bkPixel(), *t.get());
    const POINT s = sdc->toDevice(xSrc, ySrc);
    xSrc = s.x;
    ySrc = s.y;
  }
  const POINT d = dc->toDevice(x, y);
  const Mapping m = Map(d, cx, cy, POINT{xSrc, ySrc}, src ? cxSrc : cx, src ? cySrc : cy);
  if (rop == SRCCOPY && src && CopyUnscaled(*dc, *t.get(), dc->visibleOn(*t.get()), m, *src)) return TRUE;
  const Brush* brush = RopUsesPattern(rop) ? dc->state.brush.get() : nullptr;
  const bool mono = t.get()->mono();
  const Pixel text = dc->textPixel(), bk = dc->bkPixel();
  Transfer(*dc, *t.get(), dc->visibleOn(*t.get()), m, src ? &*src : nullptr, [&](int px, int py, Pixel s, Pixel dpx, Pixel& out) {
    Pixel p = 0;
    if (brush && !brush->isNull()) {
      p = brush->dcBrush ? ToPixel(PlainColor(dc->state.dcBrushColor))
                         : brush->pixelAt(px - dc->state.brushOrg.x, py - dc->state.brushOrg.y, text, bk, mono);
    }
    out = ApplyRop3(rop, p, s, dpx & kRgbMask);
    return true;
  });
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, DWORD rop) {
  return RopBlit(dst, x, y, cx, cy, src, xSrc, ySrc, cx, cy, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int xSrc, int ySrc, int cxSrc,
                int cySrc, DWORD rop) {
  return RopBlit(dst, x, y, cx, cy, src, xSrc, ySrc, cxSrc, cySrc, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
  if (RopUsesSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return RopBlit(hdc, x, y, cx, cy, nullptr, 0, 0, cx, cy, rop);
}

BOOL MaskBlt(HDC hdcDst, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop) {
  if (mask == nullptr) return BitBlt(hdcDst, x, y, cx, cy, hdcSrc, xSrc, ySrc, rop & 0x00FFFFFFu);
  auto lock = GdiLock();
  auto dc = LookupDc(hdcDst);
  auto sdc = LookupDc(hdcSrc);
  auto maskBm = LookupBitmap(mask);
  if (!dc || !sdc || !maskBm || !maskBm->mono()) return FALSE;
  TargetAccess t(*dc);
  TargetAccess st(*sdc);
  if (!t || !st) return FALSE;
  const Source src = SourceOf(*st.get(), sdc->bkPixel(), *t.get());
  // The mask's white pixels take the foreground operation, black ones the background one.
  const DWORD fore = rop & 0x00FFFFFFu;
  const DWORD back = ((rop >> 8) & 0x00FF0000u) | (fore & 0xFFFFu);
  const POINT d = dc->toDevice(x, y), s = sdc->toDevice(xSrc, ySrc);
  const Mapping m = Map(d, cx, cy, s, cx, cy);
  const bool mono = t.get()->mono();
  const Brush* brush = dc->state.brush.get();
  Transfer(*dc, *t.get(), dc->visibleOn(*t.get()), m, &src, [&](int px, int py, Pixel sp, Pixel dpx, Pixel& out) {
    const int mx = xMask + (px - m.dst.left), my = yMask + (py - m.dst.top);
    if (!maskBm->inside(mx, my)) return false;
    const bool white = (maskBm->at(mx, my) & kRgbMask) == kWhitePixel;
    Pixel p = brush && !brush->isNull() ? brush->pixelAt(px, py, dc->textPixel(), dc->bkPixel(), mono) : 0;
    out = ApplyRop3(white ? fore : back, p, sp, dpx & kRgbMask);
    return true;
  });
  return TRUE;
}

BOOL TransparentBlt(HDC hdcDst, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc,
                    int cxSrc, int cySrc, UINT transparent) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdcDst);
  auto sdc = LookupDc(hdcSrc);
  if (!dc || !sdc || cx < 0 || cy < 0 || cxSrc < 0 || cySrc < 0) return FALSE;
  TargetAccess t(*dc);
  TargetAccess st(*sdc);
  if (!t || !st) return FALSE;
  const Source src = SourceOf(*st.get(), sdc->bkPixel(), *t.get());
  const Pixel key = ToPixel(PlainColor(transparent));
  const Mapping m = Map(dc->toDevice(x, y), cx, cy, sdc->toDevice(xSrc, ySrc), cxSrc, cySrc);
  const bool mono = t.get()->mono();
  // The key is compared with the source's own pixels, before any conversion.
  ForEachVisible(dc->visibleOn(*t.get()), m.dst, [&](int px, int py) {
    const int sx = m.sx(px), sy = m.sy(py);
    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) return;
    const Pixel raw = src.at(sx, sy) & kRgbMask;
    if (raw == key) return;
    const Pixel c = Convert(src, raw, *dc, mono);
    t.get()->put(px, py, mono ? ToMono(c) : c);
  });
  return TRUE;
}

BOOL AlphaBlend(HDC hdcDst, int x, int y, int cx, int cy, HDC hdcSrc, int xSrc, int ySrc, int cxSrc,
                int cySrc, BLENDFUNCTION blend) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdcDst);
  auto sdc = LookupDc(hdcSrc);
  if (!dc || !sdc || blend.BlendOp != AC_SRC_OVER || cx < 0 || cy < 0 || cxSrc < 0 || cySrc < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  TargetAccess t(*dc);
  TargetAccess st(*sdc);
  if (!t || !st) return FALSE;
  const Source src = SourceOf(*st.get(), sdc->bkPixel(), *t.get());
  const Mapping m = Map(dc->toDevice(x, y), cx, cy, sdc->toDevice(xSrc, ySrc), cxSrc, cySrc);
  const unsigned sca = blend.SourceConstantAlpha;
  const bool perPixel = (blend.AlphaFormat & AC_SRC_ALPHA) != 0;
  ForEachVisible(dc->visibleOn(*t.get()), m.dst, [&](int px, int py) {
    const int sx = m.sx(px), sy = m.sy(py);
    if (sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) return;
    const Pixel s = src.at(sx, sy);
    const Pixel d = t.get()->at(px, py);
    // Source colours are premultiplied by their alpha when AC_SRC_ALPHA is given.
    const unsigned sa = perPixel ? ((s >> 24) * sca + 127) / 255 : sca;
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const unsigned sc = (s >> shift) & 0xFF, dch = (d >> shift) & 0xFF;
      const unsigned scaled = perPixel ? (sc * sca + 127) / 255 : (sc * sca + 127) / 255;
      const unsigned v = std::min(255u, scaled + (dch * (255 - sa) + 127) / 255);
      out |= v << shift;
    }
    t.get()->put(px, py, t.get()->mono() ? ToMono(out) : out);
  });
  return TRUE;
}

namespace {

// A packed DIB copied at its own size onto a colour target: its rows are read straight into
// the target's visible part. False for anything else (stretching, another operation, a
// monochrome target), which goes through a bitmap of the DIB.
bool CopyDibUnscaled(HDC hdc, int x, int y, int cx, int cy, int xSrc, int ySrc, const void* bits,
                     const BITMAPINFO* bmi, UINT usage, int& result) {
  const DibReader dib(bmi, bits, usage);
  auto dc = LookupDc(hdc);
  if (!dib || !dc || cx <= 0 || cy <= 0) return false;
  // DIB source coordinates count rows from the bottom of a bottom-up image.
  const int srcTop = bmi->bmiHeader.biHeight > 0 ? dib.height() - ySrc - cy : ySrc;
  const POINT d = dc->toDevice(x, y);
  // Destination columns and rows whose source pixel lies in the DIB.
  const RECT reach{std::max(d.x, d.x - xSrc), std::max(d.y, d.y - srcTop), std::min(d.x + cx, d.x - xSrc + dib.width()),
                   std::min(d.y + cy, d.y - srcTop + dib.height())};
  // A copy paints every pixel it reaches, onto a monochrome target too.
  SkipParentUnderCoveredBy(*dc, reach);
  TargetAccess t(*dc);
  if (!t || t.get()->mono()) return false;
  result = cy;
  std::vector<Pixel> line(static_cast<size_t>(dib.width()));
  int decoded = -1;
  dc->visibleOn(*t.get()).forEachRectIn(reach, [&](const RECT& r) {
    for (int row = r.top; row < r.bottom; ++row) {
      const int sy = srcTop + (row - d.y);
      if (sy != decoded) {
        dib.decode(dib.rowBits(sy), line.data());
        decoded = sy;
      }
      Pixel* out = t.get()->row(row);
      const Pixel* from = line.data() + (xSrc - d.x);
      for (int px = r.left; px < r.right; ++px) out[px] = from[px] & kRgbMask;
    }
  });
  return true;
}

int DibBlit(HDC hdc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
            const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  auto lock = GdiLock();
  int copied = 0;
  if (rop == SRCCOPY && cx == cxSrc && cy == cySrc && CopyDibUnscaled(hdc, x, y, cx, cy, xSrc, ySrc, bits, bmi, usage, copied)) {
    return copied;
  }
  auto bm = DecodeDib(bmi, bits, usage);
  if (!bm) return 0;
  HDC mem = CreateCompatibleDC(hdc);
  HBITMAP h = AddObject<HBITMAP>(bm);
  HGDIOBJ old = SelectObject(mem, h);
  // DIB source coordinates count rows from the bottom of a bottom-up image.
  const int srcTop = bmi->bmiHeader.biHeight > 0 ? bm->height() - ySrc - cySrc : ySrc;
  const BOOL ok = StretchBlt(hdc, x, y, cx, cy, mem, xSrc, srcTop, cxSrc, cySrc, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(h);
  return ok ? cySrc : 0;
}

}  // namespace

int StretchDIBits(HDC hdc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc,
                  const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
  return DibBlit(hdc, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, bits, bmi, usage, rop);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD cx, DWORD cy, int xSrc, int ySrc, UINT,
                      UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage) {
  const int n = DibBlit(hdc, x, y, static_cast<int>(cx), static_cast<int>(cy), xSrc, ySrc,
                        static_cast<int>(cx), static_cast<int>(cy), bits, bmi, usage, SRCCOPY);
  return n ? static_cast<int>(lines) : 0;
}
