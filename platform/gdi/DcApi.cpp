// Device contexts: memory and window DCs, the state they carry, SaveDC / RestoreDC.
#include "platform/gdi/GdiInternal.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/WindowSurfaces.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/UserSeams.h"
#include "platform/user/WinUser.h"

using namespace plat::gdi;

namespace {

// Hands the five object slots of a state to fn, so SaveDC and RestoreDC treat the same set alike.
// Slots are passed without a null check, so fn has to cope with an empty one.
void ForEachObject(DcState& s, void (*fn)(const std::shared_ptr<GdiObject>&)) {
  fn(s.pen);
  fn(s.brush);
  fn(s.font);
  fn(s.palette);
  fn(s.bitmap);
}

// Runs fn on the DC with the GDI lock held from the lookup until fn returns. A handle that finds
// no DC gives fail and fn is not run. T is deduced from fail, which is why callers cast
// CLR_INVALID or nullptr to the type they return.
template <class T, class F>
T WithDc(HDC hdc, T fail, F fn) {
  auto lock = GdiLock();
  auto dc = LookupDc(hdc);
  if (!dc) return fail;
  return fn(*dc);
}

}  // namespace

// The given DC is only checked for existence; nothing of its state is carried into the new one.
// Null is accepted, any other unknown handle is refused.
HDC CreateCompatibleDC(HDC hdc) {
  auto lock = GdiLock();
  if (hdc != nullptr && !LookupDc(hdc)) return nullptr;
  return NewDc(DcKind::Memory, nullptr);
}

BOOL DeleteDC(HDC hdc) {
  auto lock = GdiLock();
  if (!LookupDc(hdc)) return FALSE;
  DestroyDc(hdc);
  return TRUE;
}

// Null and the desktop window both mean the whole screen, and such a DC carries no window handle.
// Each successful call asks for a new DC, so each needs its own ReleaseDC.
HDC GetDC(HWND hwnd) {
  auto lock = GdiLock();
  if (hwnd == nullptr || hwnd == GetDesktopWindow()) return NewDc(DcKind::Screen, nullptr);
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return NewDc(DcKind::Window, hwnd);
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

// Memory DCs are refused with 0 and stay alive; those are ended with DeleteDC.
int ReleaseDC(HWND, HDC hdc) {
  HWND drawnOn = nullptr;
  {
    auto lock = GdiLock();
    auto dc = Find<DeviceContext>(hdc);
    if (!dc || dc->kind == DcKind::Memory) return 0;
    // What a window drew outside WM_PAINT is on its surface now; the display shows it as it
    // shows a paint. A paint's own DC needs no word: the invalidation that asked for the paint
    // has told the display already.
    if (dc->kind == DcKind::Window && !dc->paintClip) drawnOn = dc->hwnd;
    DestroyDc(hdc);
  }
  // The lock taken above has been released by now, so the display is not called from inside that
  // block. The window handle was kept aside because the DC is already destroyed.
  if (drawnOn) {
    if (plat::Display* display = plat::GetDisplay()) display->windowInvalidated(drawnOn, RECT{0, 0, 0, 0});
  }
  return 1;
}

HWND WindowFromDC(HDC hdc) {
  return WithDc(hdc, static_cast<HWND>(nullptr), [](DeviceContext& dc) { return dc.hwnd; });
}

// The result is the new stack depth, which is also the level RestoreDC takes to come back here:
// the first save gives 1, a second one 2.
int SaveDC(HDC hdc) {
  return WithDc(hdc, 0, [](DeviceContext& dc) {
    dc.saved.push_back(dc.state);
    // The saved copy refers to the same objects as the current state, so they are selected once
    // more on its behalf. RestoreDC balances this with Unselect when it drops a level.
    ForEachObject(dc.saved.back(), &Reselect);
    return static_cast<int>(dc.saved.size());
  });
}

BOOL RestoreDC(HDC hdc, int savedDc) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) -> BOOL {
    const int depth = static_cast<int>(dc.saved.size());
    // Negative values count back from the newest save: with three saved, -1 gives level 3 and -2
    // gives level 2. Zero stays 0 and is refused below, as is a level beyond the depth.
    const int level = savedDc < 0 ? depth + savedDc + 1 : savedDc;
    if (level < 1 || level > depth) return FALSE;
    // Levels above the wanted one are discarded, leaving the wanted one at the back of the stack.
    while (static_cast<int>(dc.saved.size()) > level) {
      ForEachObject(dc.saved.back(), &Unselect);
      dc.saved.pop_back();
    }
    // The outgoing bitmap's link has to be cleared before the state is overwritten, while the
    // pointer is still at hand. If the restored state holds the same bitmap, the link is set again
    // below.
    if (dc.state.bitmap) dc.state.bitmap->selectedInto = nullptr;
    ForEachObject(dc.state, &Unselect);
    // The selections made for the saved copy pass to the current state with it, so popping this
    // level calls neither Reselect nor Unselect.
    dc.state = dc.saved.back();
    dc.saved.pop_back();
    if (dc.state.bitmap) dc.state.bitmap->selectedInto = hdc;
    return TRUE;
  });
}

int GetDeviceCaps(HDC hdc, int index) {
  return WithDc(hdc, 0, [&](DeviceContext& dc) {
    // There may be no target; the answers then fall back to colour and, for a memory DC, to a size
    // of 1 by 1.
    auto t = dc.target();
    const bool mono = t && t->mono();
    const bool screenSized = dc.kind != DcKind::Memory;
    switch (index) {
      case DRIVERVERSION: return 0x4000;
      case TECHNOLOGY: return DT_RASDISPLAY;
      case HORZRES: return screenSized ? GetSystemMetrics(SM_CXSCREEN) : (t ? t->width() : 1);
      case VERTRES: return screenSized ? GetSystemMetrics(SM_CYSCREEN) : (t ? t->height() : 1);
      // Millimetres at 96 pixels per inch: 25.4 / 96 is 254 / 960, so 1920 pixels give 508.
      // Multiplying first keeps the integer division from losing the fraction.
      case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / 960;
      case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / 960;
      case BITSPIXEL: return mono ? 1 : 32;
      case PLANES: return 1;
      case NUMCOLORS: return -1;
      case NUMBRUSHES:
      case NUMPENS: return -1;
      case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
      case LOGPIXELSX:
      case LOGPIXELSY: return 96;
      case SIZEPALETTE: return 0;
      default: return 0;
    }
  });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (old) *old = dc.state.viewportOrg;
    dc.state.viewportOrg = POINT{x, y};
    return TRUE;
  });
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (!pt) return FALSE;
    *pt = dc.state.viewportOrg;
    return TRUE;
  });
}

// Moves the origin relative to where it is: from (10, 5), an offset of (-3, 2) gives (7, 7). The
// old origin is reported before the change.
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (old) *old = dc.state.viewportOrg;
    dc.state.viewportOrg.x += dx;
    dc.state.viewportOrg.y += dy;
    return TRUE;
  });
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (old) *old = dc.state.windowOrg;
    dc.state.windowOrg = POINT{x, y};
    return TRUE;
  });
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (!pt) return FALSE;
    *pt = dc.state.windowOrg;
    return TRUE;
  });
}

// Converts the points in place. A null array passes only when the count is zero or negative, since
// the loop then does not run.
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (!pts && count > 0) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = dc.toLogical(pts[i].x, pts[i].y);
    return TRUE;
  });
}

BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (!pts && count > 0) return FALSE;
    for (int i = 0; i < count; ++i) pts[i] = dc.toDevice(pts[i].x, pts[i].y);
    return TRUE;
  });
}

int SetMapMode(HDC hdc, int mode) {
  // Only the text mode (one logical unit = one pixel, y down) exists here.
  return WithDc(hdc, 0, [&](DeviceContext&) { return mode == MM_TEXT ? MM_TEXT : 0; });
}

int GetMapMode(HDC hdc) { return WithDc(hdc, 0, [](DeviceContext&) { return MM_TEXT; }); }

// Zero reports failure, for an unknown mode as for an unknown DC; the stored mode is then
// unchanged.
int SetBkMode(HDC hdc, int mode) {
  return WithDc(hdc, 0, [&](DeviceContext& dc) {
    if (mode != TRANSPARENT && mode != OPAQUE) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    const int old = dc.state.bkMode;
    dc.state.bkMode = mode;
    return old;
  });
}

int GetBkMode(HDC hdc) { return WithDc(hdc, 0, [](DeviceContext& dc) { return dc.state.bkMode; }); }

// The value is stored as given, top byte included, and the next call returns it in that form.
// CLR_INVALID marks failure because 0 is a valid colour, black.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](DeviceContext& dc) {
    const COLORREF old = dc.state.bkColor;
    dc.state.bkColor = color;
    return old;
  });
}

COLORREF GetBkColor(HDC hdc) {
  return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [](DeviceContext& dc) { return dc.state.bkColor; });
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](DeviceContext& dc) {
    const COLORREF old = dc.state.textColor;
    dc.state.textColor = color;
    return old;
  });
}

COLORREF GetTextColor(HDC hdc) {
  return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [](DeviceContext& dc) { return dc.state.textColor; });
}

UINT SetTextAlign(HDC hdc, UINT align) {
  return WithDc(hdc, static_cast<UINT>(GDI_ERROR), [&](DeviceContext& dc) {
    const UINT old = dc.state.textAlign;
    dc.state.textAlign = align;
    return old;
  });
}

UINT GetTextAlign(HDC hdc) {
  return WithDc(hdc, static_cast<UINT>(GDI_ERROR), [](DeviceContext& dc) { return dc.state.textAlign; });
}

// The codes run without gaps from R2_BLACK (1) to R2_WHITE (16), so a range check is enough and 0
// is free to mean failure.
int SetROP2(HDC hdc, int rop2) {
  return WithDc(hdc, 0, [&](DeviceContext& dc) {
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    const int old = dc.state.rop2;
    dc.state.rop2 = rop2;
    return old;
  });
}

int GetROP2(HDC hdc) { return WithDc(hdc, 0, [](DeviceContext& dc) { return dc.state.rop2; }); }

int SetStretchBltMode(HDC hdc, int mode) {
  return WithDc(hdc, 0, [&](DeviceContext& dc) {
    if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
    const int old = dc.state.stretchMode;
    dc.state.stretchMode = mode;
    return old;
  });
}

int GetStretchBltMode(HDC hdc) { return WithDc(hdc, 0, [](DeviceContext& dc) { return dc.state.stretchMode; }); }

int SetPolyFillMode(HDC hdc, int mode) {
  return WithDc(hdc, 0, [&](DeviceContext& dc) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    const int old = dc.state.polyFillMode;
    dc.state.polyFillMode = mode;
    return old;
  });
}

int GetPolyFillMode(HDC hdc) { return WithDc(hdc, 0, [](DeviceContext& dc) { return dc.state.polyFillMode; }); }

// RopBlit subtracts this origin from device coordinates before asking the brush for a pixel: with
// x = 3, device column 3 shows pattern column 0.
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) {
  return WithDc(hdc, FALSE, [&](DeviceContext& dc) {
    if (old) *old = dc.state.brushOrg;
    dc.state.brushOrg = POINT{x, y};
    return TRUE;
  });
}

// RopBlit reads this colour while drawing with a brush marked dcBrush, so a change takes effect
// without selecting the brush again.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color) {
  return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](DeviceContext& dc) {
    const COLORREF old = dc.state.dcBrushColor;
    dc.state.dcBrushColor = color;
    return old;
  });
}

COLORREF SetDCPenColor(HDC hdc, COLORREF color) {
  return WithDc(hdc, static_cast<COLORREF>(CLR_INVALID), [&](DeviceContext& dc) {
    const COLORREF old = dc.state.dcPenColor;
    dc.state.dcPenColor = color;
    return old;
  });
}

BOOL GdiFlush() { return TRUE; }
