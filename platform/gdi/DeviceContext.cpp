/*
 * Works out where and in which colours a drawing context draws, and keeps the select counts of the
 * objects it uses. target() picks the bitmap by kind, and mono() and visible() build on its
 * answer. select() swaps a handle and its shared object together, moving counts through Unselect
 * and Reselect, so a pending delete waits for the last selection. releaseSelections() drops one
 * count per object in the current state and in each saved one, so saved copies must have been
 * counted too.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/GdiTable.h"
#include "platform/gdi/WindowSurfaces.h"

namespace plat::gdi {

void Unselect(const std::shared_ptr<GdiObject>& obj) {
  if (!obj) return;
  if (obj->selectedCount > 0) --obj->selectedCount;
  // With a delete pending and two selections, the first call leaves a count of 1 and the handle
  // stays; the second reaches 0 and removes it.
  if (obj->selectedCount == 0 && obj->deletePending && obj->handle != nullptr) {
    GdiTable::get().remove(obj->handle);
  }
}

void Reselect(const std::shared_ptr<GdiObject>& obj) {
  if (obj) ++obj->selectedCount;
}

DeviceContext::DeviceContext(DcKind kind, HWND hwnd) : kind(kind), hwnd(hwnd) {}

DeviceContext::~DeviceContext() = default;

std::shared_ptr<Bitmap> DeviceContext::target() const {
  switch (kind) {
    case DcKind::Memory: return state.bitmap;
    case DcKind::Window: return WindowSurfaces::get().surfaceFor(hwnd);
    case DcKind::Screen: return screen;
  }
  return nullptr;
}

bool DeviceContext::mono() const {
  auto t = target();
  return t && t->mono();
}

Region DeviceContext::visible() const {
  auto t = target();
  return t ? visibleOn(*t) : Region();
}

Region DeviceContext::visibleOn(const Bitmap& target) const {
  // Starting from the bitmap's bounds keeps drawing inside its pixels. A 100x50 target with paint
  // clip {10,10,60,40} and application clip {0,0,30,30} leaves {10,10,30,30}.
  Region r(RECT{0, 0, target.width(), target.height()});
  if (paintClip) r.intersect(*paintClip);
  if (state.clip) r.intersect(*state.clip);
  return r;
}

RECT DeviceContext::toDevice(const RECT& r) const {
  POINT a = toDevice(r.left, r.top);
  POINT b = toDevice(r.right, r.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

Pixel DeviceContext::textPixel() const { return ToPixel(PlainColor(state.textColor)); }
Pixel DeviceContext::bkPixel() const { return ToPixel(PlainColor(state.bkColor)); }

COLORREF DeviceContext::penColor() const {
  if (!state.pen) return 0;
  return PlainColor(state.pen->dcPen ? state.dcPenColor : state.pen->color);
}

COLORREF DeviceContext::brushColor() const {
  if (!state.brush) return 0;
  return PlainColor(state.brush->dcBrush ? state.dcBrushColor : state.brush->color);
}

HGDIOBJ DeviceContext::select(HGDIOBJ handle, const std::shared_ptr<GdiObject>& obj) {
  HGDIOBJ old = nullptr;
  auto swap = [&](auto& slotHandle, auto& slotObj, auto typed) {
    old = slotHandle;
    Unselect(slotObj);
    slotHandle = static_cast<std::remove_reference_t<decltype(slotHandle)>>(handle);
    slotObj = typed;
    Reselect(slotObj);
  };
  switch (obj->type()) {
    case OBJ_PEN: swap(state.hpen, state.pen, std::static_pointer_cast<Pen>(obj)); break;
    case OBJ_BRUSH: swap(state.hbrush, state.brush, std::static_pointer_cast<Brush>(obj)); break;
    case OBJ_FONT: swap(state.hfont, state.font, std::static_pointer_cast<Font>(obj)); break;
    case OBJ_PAL: swap(state.hpalette, state.palette, std::static_pointer_cast<Palette>(obj)); break;
    case OBJ_BITMAP: {
      auto bm = std::static_pointer_cast<Bitmap>(obj);
      // Cleared before the swap, while state.bitmap is still the old one. Setting the new link
      // last means reselecting the same bitmap still ends with it pointing at this DC.
      if (state.bitmap) state.bitmap->selectedInto = nullptr;
      swap(state.hbitmap, state.bitmap, bm);
      bm->selectedInto = static_cast<HDC>(this->handle);
      break;
    }
    default: return nullptr;
  }
  return old;
}

void DeviceContext::releaseSelections() {
  auto drop = [](DcState& s) {
    Unselect(s.pen);
    Unselect(s.brush);
    Unselect(s.font);
    Unselect(s.palette);
    if (s.bitmap && s.bitmap->selectedInto != nullptr) s.bitmap->selectedInto = nullptr;
    Unselect(s.bitmap);
    s.pen.reset();
    s.brush.reset();
    s.font.reset();
    s.palette.reset();
    s.bitmap.reset();
  };
  for (auto& s : saved) drop(s);
  saved.clear();
  drop(state);
}

}  // namespace plat::gdi
