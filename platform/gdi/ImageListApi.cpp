// Image lists.
#include <algorithm>

#include "platform/gdi/ArgbDraw.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/WinUserConstants.h"

using namespace plat::gdi;

namespace {

// Keeps lists of equal-sized ARGB images behind handles, and fills, edits and draws them. Mask
// bitmaps and colour keys are resolved once, when AddStrip cuts a strip into images: clear pixels
// are stored as 0 and the others with full alpha, so drawing needs only the stored pixels and the
// list's ILC_MASK flag. Images taken from icons keep the icon's alpha instead. Lookup turns the
// handle into the list and sets the error for a bad one; its callers take the GDI lock first and
// hold it while they use the list.
std::shared_ptr<ImageList> Lookup(HIMAGELIST himl) {
  auto il = Find<ImageList>(himl);
  if (!il) SetLastError(ERROR_INVALID_HANDLE);
  return il;
}

// Splits a strip bitmap into images; transparent(x, y, pixel) says which pixels are not
// part of the image.
template <class Transparent>
int AddStrip(ImageList& il, Bitmap& bm, Transparent transparent) {
  bm.pullFromDib();
  // Only whole images count: a strip 70 pixels wide holds 4 images of 16 and the last 6 columns
  // are dropped.
  const int count = bm.width() / il.cx;
  // Extra height is ignored, but a strip lower or narrower than one image adds nothing.
  if (count <= 0 || bm.height() < il.cy) return -1;
  // Taken before the images are appended: a list of 3 that gains 4 answers 3, the index of the
  // first new one.
  const int first = static_cast<int>(il.images.size());
  for (int i = 0; i < count; ++i) {
    std::vector<Pixel> img(static_cast<size_t>(il.cx) * il.cy);
    for (int y = 0; y < il.cy; ++y) {
      for (int x = 0; x < il.cx; ++x) {
        const int sx = i * il.cx + x;
        const Pixel p = bm.at(sx, y);
        // Without ILC_MASK the predicate is not asked, so a mask given to ImageList_Add has no
        // effect and each pixel is stored opaque.
        const bool clear = (il.flags & ILC_MASK) && transparent(sx, y, p & kRgbMask);
        img[static_cast<size_t>(y) * il.cx + x] = clear ? 0 : (0xFF000000u | (p & kRgbMask));
      }
    }
    il.images.push_back(std::move(img));
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  return AddObject<HIMAGELIST>(std::make_shared<ImageList>(cx, cy, flags));
}

BOOL ImageList_Destroy(HIMAGELIST himl) {
  auto lock = GdiLock();
  if (!Lookup(himl)) return FALSE;
  GdiTable::get().remove(himl);
  return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  auto bm = LookupBitmap(image);
  if (!il || !bm) return -1;
  // An unknown mask handle is treated like a null one: nothing is transparent. The same holds for
  // pixels outside a mask that is too small.
  auto m = mask ? LookupBitmap(mask) : nullptr;
  if (m) m->pullFromDib();
  return AddStrip(*il, *bm, [&](int x, int y, Pixel) {
    return m && m->inside(x, y) && (m->at(x, y) & kRgbMask) == kWhitePixel;
  });
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  auto bm = LookupBitmap(image);
  if (!il || !bm) return -1;
  // Needed before AddStrip does the same, because the key may be read from the bitmap on the next
  // line.
  bm->pullFromDib();
  // CLR_DEFAULT makes the top left pixel the key. Its alpha bits are cut off because AddStrip
  // hands over colours without them.
  const Pixel key = maskColor == CLR_DEFAULT ? (bm->at(0, 0) & kRgbMask) : ToPixel(PlainColor(maskColor));
  const UINT saved = il->flags;
  // AddStrip asks the predicate only under ILC_MASK, so the flag has to be set first. It stays
  // set, and from then on the list is drawn by stored alpha; strips added earlier were stored
  // opaque and look the same.
  il->flags |= ILC_MASK;
  const int first = AddStrip(*il, *bm, [&](int, int, Pixel p) { return p == key; });
  il->flags = saved | ILC_MASK;
  return first;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON hicon) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  auto icon = Find<Icon>(hicon);
  // Index -1 passes the test because it means append.
  if (!il || !icon || index < -1 || index >= static_cast<int>(il->images.size())) return -1;
  std::vector<Pixel> img(static_cast<size_t>(il->cx) * il->cy);
  for (int y = 0; y < il->cy; ++y) {
    for (int x = 0; x < il->cx; ++x) {
      // Samples the nearest source pixel at each target pixel's centre: a 32-wide icon in a
      // 16-wide list gives (2x + 1) * 32 / 32, so columns 1, 3, up to 31. The result stays below
      // the icon's width.
      const int sx = static_cast<int>((2L * x + 1) * icon->width / (2 * il->cx));
      const int sy = static_cast<int>((2L * y + 1) * icon->height / (2 * il->cy));
      img[static_cast<size_t>(y) * il->cx + x] = icon->at(sx, sy);
    }
  }
  if (index == -1) {
    il->images.push_back(std::move(img));
    return static_cast<int>(il->images.size()) - 1;
  }
  il->images[static_cast<size_t>(index)] = std::move(img);
  return index;
}

BOOL ImageList_Remove(HIMAGELIST himl, int index) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  if (!il) return FALSE;
  if (index == -1) {
    il->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(il->images.size())) return FALSE;
  // Later images move down by one, so a caller removing several by index should start with the
  // highest.
  il->images.erase(il->images.begin() + index);
  return TRUE;
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int index, HDC hdc, int x, int y, int dx, int dy, COLORREF bk,
                      COLORREF fg, UINT style) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  auto dc = LookupDc(hdc);
  if (!il || !dc || index < 0 || index >= static_cast<int>(il->images.size())) return FALSE;
  TargetAccess t(*dc);
  if (!t) return FALSE;
  // A size of 0 or less means the whole image, and a larger one is cut to it; the size crops and
  // does not stretch.
  const int w = dx > 0 ? std::min(dx, il->cx) : il->cx, h = dy > 0 ? std::min(dy, il->cy) : il->cy;
  const RECT dst = dc->toDevice(RECT{x, y, x + w, y + h});
  const Region vis = dc->visibleOn(*t.get());
  Bitmap& b = *t.get();
  const std::vector<Pixel>& img = il->images[static_cast<size_t>(index)];
  // The image's pixels of a visible run [left, right) of row py.
  auto source = [&](int py, int left) { return img.data() + static_cast<size_t>(py - dst.top) * il->cx + (left - dst.left); };
  if (style & ILD_MASK) {
    ForEachVisibleRun(vis, dst, [&](int py, int left, int right) {
      const Pixel* s = source(py, left);
      Pixel* row = b.row(py) + left;
      for (int i = 0; i < right - left; ++i) row[i] = (s[i] >> 24) >= 128 ? kBlackPixel : kWhitePixel;
    });
    return TRUE;
  }
  // Without ILD_TRANSPARENT, a background colour fills what the mask leaves.
  const COLORREF back = bk == CLR_DEFAULT ? il->bk : bk;
  // An unmasked image covers its whole rectangle anyway, so the fill matters only for masked
  // lists. With CLR_NONE the surface shows through instead.
  const bool fillBack = !(style & ILD_TRANSPARENT) && back != CLR_NONE && (il->flags & ILC_MASK);
  const Pixel blendWith = fg == CLR_DEFAULT || fg == CLR_NONE ? ToPixel(SysColor(COLOR_HIGHLIGHT)) : ToPixel(PlainColor(fg));
  // Blend weights on a scale to 255, about a half and a quarter; the 50 flag wins when both are
  // set.
  const unsigned blend = (style & ILD_BLEND50) ? 128 : ((style & ILD_BLEND25) ? 64 : 0);
  // Read only when fillBack holds, so the value it gets for CLR_NONE is not drawn.
  const Pixel backPixel = ToPixel(PlainColor(back));
  const bool masked = il->flags & ILC_MASK;
  const bool mono = b.mono();
  ForEachVisibleRun(vis, dst, [&](int py, int left, int right) {
    const Pixel* s = source(py, left);
    Pixel* row = b.row(py) + left;
    for (int i = 0; i < right - left; ++i) {
      const Pixel d = fillBack ? backPixel : row[i];
      const unsigned a = masked ? (s[i] >> 24) : 255;
      Pixel out = BlendOver(s[i], d, a);
      // The tint goes over the finished pixel, and only where the image is at least half opaque,
      // so the surroundings keep their colour.
      if (blend && a >= 128) out = BlendOver(blendWith, out, blend);
      row[i] = mono ? ToMono(out) : out;
    }
  });
  return TRUE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT style) {
  return ImageList_DrawEx(himl, index, hdc, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, style);
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  return il ? static_cast<int>(il->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST himl, UINT count) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  if (!il) return FALSE;
  // Shrinking drops images from the end. Growing adds images of zero pixels, transparent in a
  // masked list, which ImageList_ReplaceIcon can then fill.
  il->images.resize(count, std::vector<Pixel>(static_cast<size_t>(il->cx) * il->cy, 0));
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF bk) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  // CLR_NONE also stands for a list without a background colour; the last error set by Lookup
  // marks the bad handle.
  if (!il) return CLR_NONE;
  const COLORREF old = il->bk;
  il->bk = bk;
  return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  return il ? il->bk : CLR_NONE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  if (!il || !cx || !cy) return FALSE;
  *cx = il->cx;
  *cy = il->cy;
  return TRUE;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int index, UINT) {
  auto lock = GdiLock();
  auto il = Lookup(himl);
  if (!il || index < 0 || index >= static_cast<int>(il->images.size())) return nullptr;
  auto icon = std::make_shared<Icon>(il->cx, il->cy);
  icon->argb = il->images[static_cast<size_t>(index)];
  // Drawing an unmasked list ignores alpha, but an Icon is drawn by it, so the pixels are made
  // opaque to look the same.
  if (!(il->flags & ILC_MASK)) {
    for (Pixel& p : icon->argb) p |= 0xFF000000u;
  }
  return AddObject<HICON>(icon);
}
