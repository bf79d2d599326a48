// A device context: its target (a memory DC's selected bitmap, a window's backing surface or
// the screen), the selected objects, the drawing state, clipping and the SaveDC stack.
// Coordinates: device = logical - window origin + viewport origin (MM_TEXT only).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

namespace plat::gdi {

enum class DcKind { Memory, Window, Screen };

struct DcState {
  POINT viewportOrg{0, 0};
  POINT windowOrg{0, 0};
  HPEN hpen = nullptr;
  HBRUSH hbrush = nullptr;
  HFONT hfont = nullptr;
  HBITMAP hbitmap = nullptr;
  HPALETTE hpalette = nullptr;
  std::shared_ptr<Pen> pen;
  std::shared_ptr<Brush> brush;
  std::shared_ptr<Font> font;
  std::shared_ptr<Bitmap> bitmap;  // memory DCs
  std::shared_ptr<Palette> palette;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0x00FFFFFF;
  COLORREF textColor = 0;
  UINT textAlign = TA_LEFT | TA_TOP;
  int rop2 = R2_COPYPEN;
  int stretchMode = BLACKONWHITE;
  int polyFillMode = ALTERNATE;
  POINT position{0, 0};
  POINT brushOrg{0, 0};
  COLORREF dcBrushColor = 0x00FFFFFF;
  COLORREF dcPenColor = 0;
  std::optional<Region> clip;  // the application's clip, device coordinates
};

class DeviceContext : public GdiObject {
 public:
  DeviceContext(DcKind kind, HWND hwnd);
  ~DeviceContext() override;
  DWORD type() const override { return kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC; }

  // The surface drawn on, or null (a memory DC always has one; a window's is its backing).
  std::shared_ptr<Bitmap> target() const;
  bool mono() const;
  // Where drawing may land, in device coordinates: the target, the paint clip and the
  // application's clip intersected. visibleOn takes the target the caller already holds
  // (finding a window's surface again costs a look at the window).
  Region visible() const;
  Region visibleOn(const Bitmap& target) const;
  POINT toDevice(int x, int y) const {
    return POINT{x - state.windowOrg.x + state.viewportOrg.x, y - state.windowOrg.y + state.viewportOrg.y};
  }
  RECT toDevice(const RECT& r) const;
  POINT toLogical(int x, int y) const {
    return POINT{x + state.windowOrg.x - state.viewportOrg.x, y + state.windowOrg.y - state.viewportOrg.y};
  }
  Pixel textPixel() const;
  Pixel bkPixel() const;
  COLORREF penColor() const;
  COLORREF brushColor() const;

  // Replaces one selected object, keeping the select counts right; returns the old handle.
  HGDIOBJ select(HGDIOBJ handle, const std::shared_ptr<GdiObject>& obj);
  // Releases everything selected (DeleteDC / ReleaseDC).
  void releaseSelections();

  DcKind kind;
  HWND hwnd;
  DcState state;
  std::vector<DcState> saved;
  std::optional<Region> paintClip;  // BeginPaint's update rectangle
  std::shared_ptr<Bitmap> screen;   // screen DCs: a small surface of their own
};

// Drops one selection of obj; retires its handle when DeleteObject was waiting for that.
void Unselect(const std::shared_ptr<GdiObject>& obj);
// Marks obj selected once more.
void Reselect(const std::shared_ptr<GdiObject>& obj);

}  // namespace plat::gdi
