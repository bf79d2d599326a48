// Icons: loading (stock icons and the resource table), building from colour and mask
// bitmaps, taking apart, drawing.
#include <algorithm>
#include <map>

#include "platform/gdi/ArgbDraw.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/IconQueries.h"
#include "platform/gdi/PngCodec.h"
#include "platform/gdi/SystemIcons.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/res/ResourceModel.h"

using namespace plat::gdi;

namespace plat::gdi {

// Turns PNG resources, stock icon ids and bitmap pairs into Icon objects, registers them in the
// GDI table, and then draws, copies or splits them by handle. Loaded icons are cached by id and
// marked shared, so DestroyIcon leaves them in the table; CreateIconIndirect and CopyIcon make
// separate icons that it does remove. Handles are looked up and used under the GDI lock. Alpha is
// the one record of transparency: masks are folded into it on the way in and made again from it,
// with 128 as the threshold, on the way out.
std::shared_ptr<Icon> IconFromPng(std::span<const std::uint8_t> bytes) {
  auto img = DecodePngKept(bytes);
  if (!img) return nullptr;
  auto icon = std::make_shared<Icon>(img->width, img->height);
  icon->argb = img->pixels;
  icon->xHotspot = static_cast<DWORD>(img->width / 2);
  icon->yHotspot = static_cast<DWORD>(img->height / 2);
  return icon;
}

}  // namespace plat::gdi

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  if (!name || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const int id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
  auto lock = GdiLock();
  // LoadIcon hands out one shared icon per name.
  static std::map<std::pair<bool, int>, HICON> loaded;
  // The flag keeps stock ids apart from program ids, so id 5 with a null instance and id 5 with a
  // module are two entries. Different modules share an entry, as the resource lookup takes no
  // module either.
  const auto key = std::make_pair(instance == nullptr, id);
  // The cached handle is looked up again, so an entry whose icon has left the table is loaded anew
  // and overwritten below.
  if (auto it = loaded.find(key); it != loaded.end() && Find<Icon>(it->second)) return it->second;
  std::shared_ptr<Icon> icon;
  // A stock id that yields no icon here falls through to the program's own resource table.
  if (instance == nullptr) icon = MakeSystemIcon(id);
  if (!icon) {
    const res::Image* img = res::ResourceTable::get().findImage(res::ImageKind::Icon, id);
    if (!img) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    icon = IconFromPng(img->bytes);
    if (!icon) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    icon->resourceId = id;
  }
  icon->shared = true;
  HICON h = AddObject<HICON>(icon);
  loaded[key] = h;
  return h;
}

HICON CreateIconIndirect(PICONINFO info) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  auto mask = LookupBitmap(info->hbmMask);
  auto color = LookupBitmap(info->hbmColor);
  // The mask is required even next to a colour bitmap; a missing colour bitmap only selects the
  // monochrome layout below.
  if (!mask) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  mask->pullFromDib();
  std::shared_ptr<Icon> icon;
  if (color) {
    color->pullFromDib();
    const int w = color->width(), h = color->height();
    icon = std::make_shared<Icon>(w, h);
    // A 32-bit colour bitmap that carries alpha decides by itself; otherwise the AND mask
    // does (black: the colour shows, white: transparent).
    bool alpha = false;
    // One non-zero alpha byte is enough to choose alpha. If all of them are zero, using alpha
    // would make the whole picture vanish, so the mask decides.
    if (color->bitsPixel() == 32 && color->isDibSection()) {
      for (int y = 0; y < h && !alpha; ++y) {
        for (int x = 0; x < w; ++x) {
          if (color->at(x, y) >> 24) {
            alpha = true;
            break;
          }
        }
      }
    }
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const Pixel c = color->at(x, y);
        Pixel out;
        if (alpha) {
          // Stored premultiplied, as AlphaBlend expects.
          const unsigned a = c >> 24;
          // Undoes the premultiplication with rounding: channel 64 at alpha 128 gives (64 * 255 +
          // 64) / 128 = 128. The min stops a channel larger than its alpha from spilling into its
          // neighbour, and alpha 0 must skip the division.
          auto un = [&](int shift) {
            return a == 0 ? 0u : std::min<unsigned>(255, (((c >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
          };
          out = (a << 24) | un(16) | un(8) | un(0);
        } else {
          // Where the mask is smaller than the colour bitmap, the pixels beyond it count as
          // opaque.
          const bool transparent = mask->inside(x, y) && (mask->at(x, y) & kRgbMask) == kWhitePixel;
          out = transparent ? 0 : (0xFF000000u | (c & kRgbMask));
        }
        icon->argb[static_cast<size_t>(y) * w + x] = out;
      }
    }
  } else {
    // Monochrome icon: the mask bitmap holds the AND half above the XOR half.
    const int w = mask->width(), h = mask->height() / 2;
    // A mask of 64 rows gives a 32-row icon; one of a single row halves to 0 and is refused.
    if (h <= 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    icon = std::make_shared<Icon>(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool andBit = (mask->at(x, y) & kRgbMask) == kWhitePixel;
        const bool xorBit = (mask->at(x, y + h) & kRgbMask) == kWhitePixel;
        // The AND half is tested first, so a pixel that is white in both halves comes out
        // transparent, not inverted.
        icon->argb[static_cast<size_t>(y) * w + x] = andBit ? 0 : (xorBit ? 0xFFFFFFFFu : 0xFF000000u);
      }
    }
  }
  icon->isIcon = info->fIcon != FALSE;
  // An icon's hotspot is its centre whatever the caller passed; only a cursor keeps the given one.
  icon->xHotspot = info->fIcon ? static_cast<DWORD>(icon->width / 2) : info->xHotspot;
  icon->yHotspot = info->fIcon ? static_cast<DWORD>(icon->height / 2) : info->yHotspot;
  return AddObject<HICON>(icon);
}

BOOL GetIconInfo(HICON hicon, PICONINFO info) {
  if (!info) return FALSE;
  auto lock = GdiLock();
  auto icon = Find<Icon>(hicon);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto color = std::make_shared<Bitmap>(icon->width, icon->height, false);
  auto mask = std::make_shared<Bitmap>(icon->width, icon->height, true);
  for (int y = 0; y < icon->height; ++y) {
    // A row at a time: every row() readies the whole surface for direct access first.
    Pixel* colorRow = color->row(y);
    Pixel* maskRow = mask->row(y);
    for (int x = 0; x < icon->width; ++x) {
      const Pixel p = icon->at(x, y);
      // Partial alpha ends here: 127 becomes black colour under a white mask pixel, 128 a fully
      // shown pixel.
      const bool transparent = (p >> 24) < 128;
      colorRow[x] = transparent ? kBlackPixel : (p & kRgbMask);
      maskRow[x] = transparent ? kWhitePixel : kBlackPixel;
    }
  }
  color->markDirty();
  mask->markDirty();
  info->fIcon = icon->isIcon ? TRUE : FALSE;
  info->xHotspot = icon->xHotspot;
  info->yHotspot = icon->yHotspot;
  // Both bitmaps are new objects that the caller owns and has to delete.
  info->hbmColor = AddObject<HBITMAP>(color);
  info->hbmMask = AddObject<HBITMAP>(mask);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON hicon, int cx, int cy, UINT, HBRUSH flicker, UINT flags) {
  auto lock = GdiLock();
  auto icon = Find<Icon>(hicon);
  auto dc = LookupDc(hdc);
  if (!icon || !dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? 32 : icon->width;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? 32 : icon->height;
  if (flicker != nullptr) {
    // Drawn off screen over the brush first, which here is the same as drawing the brush.
    RECT r{x, y, x + cx, y + cy};
    FillRect(hdc, &r, flicker);
  }
  TargetAccess t(*dc);
  if (!t) return FALSE;
  const Region vis = dc->visibleOn(*t.get());
  const RECT dst = dc->toDevice(RECT{x, y, x + cx, y + cy});
  const UINT what = flags & DI_NORMAL;
  // DI_NORMAL is DI_MASK and DI_IMAGE together. Both or neither composes with the full alpha; a
  // single flag goes on to the plain mask or image pass.
  if (what == DI_NORMAL || what == 0) {
    CompositeArgb(*t.get(), vis, dst, icon->argb, icon->width, icon->height);
    return TRUE;
  }
  Bitmap& b = *t.get();
  ForEachScaled(b, vis, dst, icon->argb, icon->width, icon->height, [&](Pixel& d, Pixel s, int, int) {
    const bool opaque = (s >> 24) >= 128;
    if (what == DI_MASK) {
      if (opaque) d = kBlackPixel;  // AND with the mask: black where the icon is
    } else {
      // The image pass writes black over transparent pixels, while the mask pass leaves them,
      // since an AND with white changes nothing.
      d = opaque ? (s & kRgbMask) : kBlackPixel;
    }
  });
  return TRUE;
}

// Size 0 without DI_DEFAULTSIZE means the icon's own width and height.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

BOOL DestroyIcon(HICON hicon) {
  auto lock = GdiLock();
  auto icon = Find<Icon>(hicon);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared icon also reports success, and the handle kept by LoadIconA stays valid.
  if (!icon->shared) GdiTable::get().remove(hicon);
  return TRUE;
}

HICON CopyIcon(HICON hicon) {
  auto lock = GdiLock();
  auto icon = Find<Icon>(hicon);
  if (!icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto copy = std::make_shared<Icon>(*icon);
  copy->shared = false;
  // Handle and selection count belong to the original's table entry; the copy has to start as an
  // unselected object that DestroyIcon can remove.
  copy->handle = nullptr;
  copy->selectedCount = 0;
  return AddObject<HICON>(copy);
}

namespace plat {

int IconResourceId(HICON icon) {
  auto lock = GdiLock();
  auto found = Find<Icon>(icon);
  return found ? found->resourceId : 0;
}

}  // namespace plat
