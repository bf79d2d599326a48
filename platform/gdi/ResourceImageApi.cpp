// Bitmaps and icons from the program's resource table (PNG files of res/images).
#include <algorithm>

#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/res/ResourceModel.h"
#include "platform/user/WinUserConstants.h"

using namespace plat::gdi;

namespace plat::gdi {
// Turns PNG bytes from the resource table into bitmap, icon and cursor handles. FindImage resolves
// an integer id for the wanted kind. Bitmaps are then decoded, sampled to the requested size and
// converted pixel by pixel as the load flags ask, while icons and cursors come from IconFromPng
// and are resampled only when a different size is requested. Failures here set the last error and
// return null.
std::shared_ptr<Icon> IconFromPng(std::span<const std::uint8_t> bytes);
}

namespace {

// A name is accepted only as an integer id packed into the pointer (MAKEINTRESOURCE). Null and
// real strings are reported as not found, and the string is never read.
const res::Image* FindImage(res::ImageKind kind, LPCSTR name) {
  if (!name || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const res::Image* img = res::ResourceTable::get().findImage(kind, LOWORD(reinterpret_cast<ULONG_PTR>(name)));
  if (!img) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return img;
}

// The classic greys of bitmap art, replaced by the 3D colours (LR_LOADMAP3DCOLORS).
struct GreyMap {
  COLORREF from;
  int sysColor;
};
constexpr GreyMap kMap3d[] = {
    {0x808080, COLOR_3DSHADOW},
    {0xC0C0C0, COLOR_3DFACE},
    {0xDFDFDF, COLOR_3DLIGHT},
};

HBITMAP BitmapFromPng(const res::Image& img, int cx, int cy, UINT flags) {
  auto decoded = DecodePngKept(img.bytes);
  if (!decoded) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  // A size of 0 keeps the image's own size on that axis, so width and height can be scaled
  // independently.
  const int w = cx > 0 ? cx : decoded->width, h = cy > 0 ? cy : decoded->height;
  auto bm = std::make_shared<Bitmap>(w, h, (flags & LR_MONOCHROME) != 0);
  const Pixel face = ToPixel(SysColor(COLOR_3DFACE));
  const Pixel window = ToPixel(SysColor(COLOR_WINDOW));
  // The top-left pixel's colour, without its alpha, is the one LR_LOADTRANSPARENT replaces.
  const Pixel first = decoded->pixels.empty() ? 0 : decoded->pixels[0] & kRgbMask;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Takes the source pixel under the centre of each target pixel. Going from 4 columns to 2, x
      // = 0 reads column 1 and x = 1 reads column 3; the result stays below the source width, so
      // no clamp is needed.
      const int sx = static_cast<int>((2L * x + 1) * decoded->width / (2 * w));
      const int sy = static_cast<int>((2L * y + 1) * decoded->height / (2 * h));
      const Pixel p = decoded->pixels[static_cast<size_t>(sy) * decoded->width + sx];
      const unsigned a = p >> 24;
      Pixel c = p & kRgbMask;
      if (flags & LR_CREATEDIBSECTION) {
        // 32-bit DIB sections keep the alpha, premultiplied, for AlphaBlend.
        auto pre = [&](int shift) { return ((((c >> shift) & 0xFF) * a + 127) / 255) << shift; };
        // Adding 127 before dividing by 255 rounds to nearest: a channel of 200 at alpha 128
        // becomes 100.
        c = (a << 24) | pre(16) | pre(8) | pre(0);
      } else {
        // Device bitmaps have no alpha: transparent parts show the dialog face.
        Pixel blended = 0;
        // Mixes each channel with the face colour by alpha: 0 over 240 at alpha 128 gives 120.
        for (int shift = 0; shift <= 16; shift += 8) {
          const unsigned s = (c >> shift) & 0xFF, d = (face >> shift) & 0xFF;
          blended |= ((s * a + d * (255 - a) + 127) / 255) << shift;
        }
        c = blended;
        // The test uses the decoded colour, since blending may already have changed c. It runs
        // before the grey mapping, which therefore sees the replaced colour.
        if ((flags & LR_LOADTRANSPARENT) && (p & kRgbMask) == first) c = window;
        if (flags & LR_LOADMAP3DCOLORS) {
          for (const GreyMap& g : kMap3d) {
            if (c == ToPixel(g.from)) c = ToPixel(SysColor(g.sysColor));
          }
        }
      }
      bm->put(x, y, bm->mono() ? ToMono(c) : c);
    }
  }
  bm->markDirty();
  if (flags & LR_CREATEDIBSECTION) {
    BITMAPINFOHEADER hdr{};
    hdr.biSize = sizeof(hdr);
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biPlanes = 1;
    hdr.biBitCount = 32;
    hdr.biCompression = BI_RGB;
    // makeDibSection reads the (zeroed) bits into the surface; write ours back first.
    std::vector<Pixel> keep(static_cast<size_t>(w) * h);
    // The kept copy is packed at w pixels per row and moved row by row through row(y), so it
    // assumes nothing about how the bitmap spaces its rows.
    for (int y = 0; y < h; ++y) std::copy_n(bm->row(y), w, keep.begin() + static_cast<size_t>(y) * w);
    bm->makeDibSection(hdr, {});
    for (int y = 0; y < h; ++y) std::copy_n(keep.begin() + static_cast<size_t>(y) * w, w, bm->row(y));
    bm->markDirty();
    bm->pushToDib();
    bm->setHasAlpha(decoded->hasAlpha);
  }
  return AddObject<HBITMAP>(bm);
}

}  // namespace

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
  auto lock = GdiLock();
  const res::Image* img = FindImage(res::ImageKind::Bitmap, name);
  // No size and no flags: the image keeps its own size and transparent parts are blended onto the
  // 3D face colour.
  return img ? BitmapFromPng(*img, 0, 0, 0) : nullptr;
}

HANDLE LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
  if (flags & LR_LOADFROMFILE) {
    // Images come from the resource table only.
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  auto lock = GdiLock();
  switch (type) {
    case IMAGE_BITMAP: {
      const res::Image* img = FindImage(res::ImageKind::Bitmap, name);
      return img ? BitmapFromPng(*img, std::max(cx, 0), std::max(cy, 0), flags) : nullptr;
    }
    case IMAGE_ICON:
    case IMAGE_CURSOR: {
      // Only a shared icon without a requested size goes to LoadIconA. Shared cursors and sized
      // icons get a new object here on each call.
      if ((flags & LR_SHARED) && cx == 0 && cy == 0 && type == IMAGE_ICON) return LoadIconA(instance, name);
      const res::Image* img =
          FindImage(type == IMAGE_ICON ? res::ImageKind::Icon : res::ImageKind::Cursor, name);
      if (!img) return nullptr;
      auto icon = IconFromPng(img->bytes);
      if (!icon) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
      }
      // The 32-pixel default applies only to an axis left at 0; without the flag, 0 keeps the
      // image's own size.
      if (cx == 0 && (flags & LR_DEFAULTSIZE)) cx = 32;
      if (cy == 0 && (flags & LR_DEFAULTSIZE)) cy = 32;
      // One axis may change alone: a 32 x 32 icon asked for with cx 16 and cy 0 becomes 16 x 32.
      if ((cx > 0 && cx != icon->width) || (cy > 0 && cy != icon->height)) {
        const int w = cx > 0 ? cx : icon->width, h = cy > 0 ? cy : icon->height;
        auto scaled = std::make_shared<Icon>(w, h);
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            scaled->argb[static_cast<size_t>(y) * w + x] =
                icon->at(static_cast<int>((2L * x + 1) * icon->width / (2 * w)), static_cast<int>((2L * y + 1) * icon->height / (2 * h)));
          }
        }
        icon = scaled;
      }
      // These fields are set after scaling because the scaled icon is a new object and would not
      // carry them over.
      icon->isIcon = type == IMAGE_ICON;
      icon->shared = (flags & LR_SHARED) != 0;
      icon->resourceId = LOWORD(reinterpret_cast<ULONG_PTR>(name));
      return AddObject<HICON>(icon);
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}
