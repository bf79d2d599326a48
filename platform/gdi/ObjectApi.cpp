// Pens, brushes, fonts, palettes; SelectObject, DeleteObject, GetObject; stock objects.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gdi/FontWarmer.h"
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/Icon.h"
#include "platform/gdi/Screenshot.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"

using namespace plat::gdi;

namespace plat::gdi {
namespace {

// Creates pens, brushes, fonts and palettes, keeps the stock objects, and handles selecting,
// querying and deleting by handle. A new object is given to AddObject, which yields its handle;
// later calls find the object again in the GDI table under the GDI lock. Stocks() builds the stock
// set on first use, and NewDc selects from it so that a DC starts with a pen, brush, font and
// palette. Selecting and deleting depend on each other: DeleteObject refuses a bitmap that is
// selected and only marks other objects still in use.
LOGFONTA MakeLogFont(int height, int weight, const char* face, BYTE pitch = DEFAULT_PITCH) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = ANSI_CHARSET;
  lf.lfPitchAndFamily = pitch;
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Stock objects, made once and never deleted.
struct StockTable {
  // Indexed by the stock object's number. Number 9 has no object and stays null, which StockHandle
  // then returns.
  std::array<HGDIOBJ, 20> handles{};
  // The bitmap a new memory DC starts with. It has no stock number, so GetStockObject cannot
  // return it.
  HBITMAP defaultBitmap = nullptr;
};

StockTable& Stocks() {
  // Built by the first call and never freed, so no static destructor takes it away at exit.
  static StockTable* table = [] {
    auto* t = new StockTable;
    auto add = [&](int index, std::shared_ptr<GdiObject> obj) {
      // Makes DeleteObject answer TRUE and leave the object in the table.
      obj->stock = true;
      t->handles[index] = GdiTable::get().add(std::move(obj));
    };
    add(WHITE_BRUSH, std::make_shared<Brush>(Brush::solid(0xFFFFFF)));
    add(LTGRAY_BRUSH, std::make_shared<Brush>(Brush::solid(0xC0C0C0)));
    add(GRAY_BRUSH, std::make_shared<Brush>(Brush::solid(0x808080)));
    add(DKGRAY_BRUSH, std::make_shared<Brush>(Brush::solid(0x404040)));
    add(BLACK_BRUSH, std::make_shared<Brush>(Brush::solid(0)));
    add(NULL_BRUSH, std::make_shared<Brush>(Brush::hollow()));
    // Width 0 is drawn one pixel wide, as Pen::lineWidth returns at least 1.
    add(WHITE_PEN, std::make_shared<Pen>(PS_SOLID, 0, 0xFFFFFF));
    add(BLACK_PEN, std::make_shared<Pen>(PS_SOLID, 0, 0));
    add(NULL_PEN, std::make_shared<Pen>(PS_NULL, 0, 0));
    // A negative height asks for that character height, while the positive 16 of the System font
    // is a cell height that includes internal leading.
    add(OEM_FIXED_FONT, std::make_shared<Font>(MakeLogFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH)));
    add(ANSI_FIXED_FONT, std::make_shared<Font>(MakeLogFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH)));
    add(ANSI_VAR_FONT, std::make_shared<Font>(MakeLogFont(-11, FW_NORMAL, "MS Sans Serif")));
    add(SYSTEM_FONT, std::make_shared<Font>(MakeLogFont(16, FW_BOLD, "System")));
    add(DEVICE_DEFAULT_FONT, std::make_shared<Font>(MakeLogFont(16, FW_BOLD, "System")));
    auto pal = std::make_shared<Palette>();
    for (int i = 0; i < 20; ++i) {
      // The 16 basic colours of the default palette and four greys.
      static constexpr COLORREF kBasic[20] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000,
                                              0x800080, 0x808000, 0xC0C0C0, 0xC0DCC0, 0xF0CAA6,
                                              0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF, 0x00FF00,
                                              0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
      // A COLORREF holds red in its lowest byte, so 0x000080 is dark red and 0xF0CAA6 has red
      // 0xA6, green 0xCA and blue 0xF0.
      COLORREF c = kBasic[i];
      pal->entries.push_back(PALETTEENTRY{GetRValue(c), GetGValue(c), GetBValue(c), 0});
    }
    add(DEFAULT_PALETTE, pal);
    add(SYSTEM_FIXED_FONT, std::make_shared<Font>(MakeLogFont(-13, FW_NORMAL, "Courier New", FIXED_PITCH)));
    add(DEFAULT_GUI_FONT, std::make_shared<Font>(MakeLogFont(-11, FW_NORMAL, "MS Shell Dlg")));
    auto dcBrush = std::make_shared<Brush>(Brush::solid(0xFFFFFF));
    // The flag is what sets DC_BRUSH apart from WHITE_BRUSH, which is the same solid white; below,
    // dcPen does so for DC_PEN and BLACK_PEN.
    dcBrush->dcBrush = true;
    add(DC_BRUSH, dcBrush);
    auto dcPen = std::make_shared<Pen>(PS_SOLID, 0, 0);
    dcPen->dcPen = true;
    add(DC_PEN, dcPen);
    auto bm = std::make_shared<Bitmap>(1, 1, true);
    bm->stock = true;
    t->defaultBitmap = AddObject<HBITMAP>(bm);
    return t;
  }();
  return *table;
}

// Goes straight to DeviceContext::select without the checks of SelectObject, which would turn the
// default palette away.
void Select(DeviceContext& dc, HGDIOBJ h) { dc.select(h, GdiTable::get().find(h)); }

}  // namespace

HGDIOBJ StockHandle(int index) {
  if (index < 0 || index >= static_cast<int>(Stocks().handles.size())) return nullptr;
  return Stocks().handles[index];
}

std::shared_ptr<DeviceContext> LookupDc(HDC hdc) {
  auto dc = Find<DeviceContext>(hdc);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// Leaves the last error alone, unlike LookupDc, because some callers accept a missing bitmap, such
// as the colour bitmap in CreateIconIndirect. Those that do not set the error themselves.
std::shared_ptr<Bitmap> LookupBitmap(HBITMAP bitmap) { return Find<Bitmap>(bitmap); }

HDC NewDc(DcKind kind, HWND hwnd) {
  plat::InstallGdi();
  auto dc = std::make_shared<DeviceContext>(kind, hwnd);
  HDC h = AddObject<HDC>(dc);
  Select(*dc, StockHandle(BLACK_PEN));
  Select(*dc, StockHandle(WHITE_BRUSH));
  Select(*dc, StockHandle(SYSTEM_FONT));
  Select(*dc, StockHandle(DEFAULT_PALETTE));
  // A memory DC starts on the shared 1 x 1 stock bitmap, so a program has to select its own before
  // it can draw a picture. A screen DC gets a separate surface object instead.
  if (kind == DcKind::Memory) Select(*dc, Stocks().defaultBitmap);
  if (kind == DcKind::Screen) dc->screen = std::make_shared<Bitmap>(1, 1, false);
  return h;
}

void DestroyDc(HDC hdc) {
  auto dc = Find<DeviceContext>(hdc);
  if (!dc) return;
  // Comes before the removal because DeleteObject holds back objects that still count as selected.
  dc->releaseSelections();
  GdiTable::get().remove(hdc);
}

std::shared_ptr<Brush> BrushArg(HBRUSH brush) {
  const auto value = reinterpret_cast<ULONG_PTR>(brush);
  // Windows lets a system colour index plus one stand in for a brush handle: value 6 means index
  // 5, COLOR_WINDOW. This needs real handles to lie above kSysColorCount. Zero fails the test and
  // goes to the ordinary lookup.
  if (value >= 1 && value <= static_cast<ULONG_PTR>(kSysColorCount)) {
    return Find<Brush>(SysColorBrush(static_cast<int>(value - 1)));
  }
  return Find<Brush>(brush);
}

}  // namespace plat::gdi

HGDIOBJ GetStockObject(int index) {
  auto lock = GdiLock();
  return StockHandle(index);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  const int s = style & PS_STYLE_MASK;
  // Turns away PS_USERSTYLE and PS_ALTERNATE, which come after PS_INSIDEFRAME.
  if (s > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  // A negative width becomes 0, which is still drawn one pixel wide.
  return AddObject<HPEN>(std::make_shared<Pen>(s, std::max(width, 0), PlainColor(color)));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  if (!lp) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // LOGPEN keeps the width in the x of a POINT; y is not used.
  return CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto lock = GdiLock();
  return AddObject<HBRUSH>(std::make_shared<Brush>(Brush::solid(color)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  return AddObject<HBRUSH>(std::make_shared<Brush>(Brush::hatch(hatch, color)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  auto lock = GdiLock();
  auto bm = LookupBitmap(bitmap);
  if (!bm) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  bm->pullFromDib();
  return AddObject<HBRUSH>(std::make_shared<Brush>(Brush::pattern(*bm)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (!lb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // Returns the shared stock brush instead of a new one. The caller may still delete it, since
    // DeleteObject accepts stock objects and keeps them.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    // For a pattern, lbHatch carries a bitmap handle and not a hatch number.
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  auto font = std::make_shared<Font>(*lf);
  // Has to come before the move below, which leaves font empty.
  WarmLater(font);
  return AddObject<HFONT>(std::move(font));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Any non-zero value becomes 1; a bare cast to BYTE would turn 0x100 into 0.
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // Copies at most LF_FACESIZE - 1 characters, so the zeroed struct supplies the terminator for a
  // long name. A null name leaves the field empty.
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

HPALETTE CreatePalette(const LOGPALETTE* lp) {
  if (!lp || lp->palNumEntries == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto lock = GdiLock();
  auto pal = std::make_shared<Palette>();
  // The entries are copied, so the caller may free its LOGPALETTE afterwards. The struct declares
  // one entry, but palNumEntries of them must follow in memory.
  pal->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
  return AddObject<HPALETTE>(pal);
}

// The way to select a palette, as SelectObject refuses them. The last argument, which asks for a
// background palette, has no effect.
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  auto p = Find<Palette>(pal);
  if (!dc || !p) return nullptr;
  return static_cast<HPALETTE>(dc->select(pal, p));
}

UINT RealizePalette(HDC hdc) {
  auto lock = GdiLock();
  // No entries are remapped on true colour surfaces, so 0 is the normal answer and GDI_ERROR means
  // a bad DC.
  return LookupDc(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* entries) {
  auto lock = GdiLock();
  auto p = Find<Palette>(pal);
  if (!p) return 0;
  const UINT n = static_cast<UINT>(p->entries.size());
  // A null buffer asks for the number of entries, whatever start and count say.
  if (!entries) return n;
  if (start >= n) return 0;
  // start is below n here, so the subtraction cannot wrap: from 20 entries, start 16 and count 10
  // give 4.
  const UINT k = std::min(count, n - start);
  std::copy_n(p->entries.begin() + start, k, entries);
  return k;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  auto o = GdiTable::get().find(obj);
  if (!dc || !o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  switch (o->type()) {
    case OBJ_REGION: {
      // Selecting a region sets the clip to a copy of it; the answer is the region's kind.
      const int kind = SelectClipRgn(hdc, static_cast<HRGN>(obj));
      return kind == RGN_ERROR ? HGDI_ERROR : reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(kind));
    }
    case OBJ_BITMAP: {
      auto bm = std::static_pointer_cast<Bitmap>(o);
      if (dc->kind != DcKind::Memory) return nullptr;
      // A bitmap can be in one memory DC at a time; selecting it again into the same DC is
      // allowed. Neither bitmap refusal sets the last error here.
      if (bm->selectedInto != nullptr && bm->selectedInto != hdc) return nullptr;
      return dc->select(obj, o);
    }
    case OBJ_PEN:
    case OBJ_BRUSH:
    case OBJ_FONT:
      return dc->select(obj, o);
    // Palettes, DCs, icons and image lists end here.
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ obj) {
  auto lock = GdiLock();
  auto o = GdiTable::get().find(obj);
  if (!o) return FALSE;
  // These have their own calls, such as DestroyIcon and ImageList_Destroy, so a handle passed here
  // by mistake stays alive.
  if (o->type() == OBJ_DC || o->type() == OBJ_MEMDC || o->type() == kObjIcon || o->type() == kObjImageList) {
    return FALSE;
  }
  // Tested before the selection checks, so a stock object in use also reports success and is not
  // marked for deletion.
  if (o->stock) return TRUE;
  if (o->type() == OBJ_BITMAP && std::static_pointer_cast<Bitmap>(o)->selectedInto != nullptr) {
    // A bitmap selected into a memory DC cannot be deleted.
    return FALSE;
  }
  if (o->selectedCount > 0) {
    // The caller gets TRUE at once, but the object stays in the table because a DC still uses it;
    // the flag records the request.
    o->deletePending = true;
    return TRUE;
  }
  GdiTable::get().remove(obj);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
  auto lock = GdiLock();
  auto o = GdiTable::get().find(obj);
  // Icons and image lists use the private types 0x1001 and 0x1002, above the OBJ_ values accepted
  // here, so they are reported as invalid handles.
  if (!o || o->type() > OBJ_MEMDC) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return o->type();
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->state.hpen;
    case OBJ_BRUSH: return dc->state.hbrush;
    case OBJ_FONT: return dc->state.hfont;
    case OBJ_PAL: return dc->state.hpalette;
    case OBJ_BITMAP: return dc->state.hbitmap;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

namespace {

// Follows the GetObject convention: a null buffer asks for the full size, and a short one gets the
// leading part. With a 60-byte T and size 28, 28 bytes are copied and 28 is returned; a size of 0
// or less copies nothing.
template <class T>
int CopyOut(const T& value, int size, LPVOID out) {
  if (!out) return static_cast<int>(sizeof(T));
  const int n = std::min<int>(size, static_cast<int>(sizeof(T)));
  if (n <= 0) return 0;
  std::memcpy(out, &value, static_cast<size_t>(n));
  return n;
}

}  // namespace

int GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
  auto lock = GdiLock();
  auto o = GdiTable::get().find(obj);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (o->type()) {
    case OBJ_PEN: {
      auto p = std::static_pointer_cast<Pen>(o);
      return CopyOut(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color}, size, out);
    }
    case OBJ_BRUSH: {
      auto b = std::static_pointer_cast<Brush>(o);
      return CopyOut(LOGBRUSH{b->style, b->color, static_cast<ULONG_PTR>(b->hatchStyle)}, size, out);
    }
    case OBJ_FONT: return CopyOut(std::static_pointer_cast<Font>(o)->logFont(), size, out);
    // A palette answers with its entry count as one WORD; the entries themselves come from
    // GetPaletteEntries.
    case OBJ_PAL: return CopyOut(static_cast<WORD>(std::static_pointer_cast<Palette>(o)->entries.size()), size, out);
    case OBJ_BITMAP: {
      auto bm = std::static_pointer_cast<Bitmap>(o);
      BITMAP info{};
      info.bmType = 0;
      info.bmWidth = bm->width();
      info.bmHeight = bm->height();
      info.bmPlanes = 1;
      info.bmBitsPixel = static_cast<WORD>(bm->bitsPixel());
      if (bm->isDibSection()) {
        info.bmWidthBytes = bm->dibStride();
        info.bmBits = bm->dibBits();
        // DIBSECTION begins with the same BITMAP, so a caller with a smaller buffer still gets the
        // part it knows. A null buffer is told the size of BITMAP, even for a DIB section.
        if (out && size >= static_cast<int>(sizeof(DIBSECTION))) {
          DIBSECTION ds{};
          ds.dsBm = info;
          ds.dsBmih = *bm->dibHeader();
          return CopyOut(ds, size, out);
        }
      } else {
        // Rows are padded to whole 16-bit words: 17 pixels at 1 bit give (17 + 15) / 16 * 2 = 4
        // bytes. bmBits stays null, as there is no DIB memory to point to.
        info.bmWidthBytes = ((bm->width() * info.bmBitsPixel + 15) / 16) * 2;
      }
      return CopyOut(info, size, out);
    }
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}
