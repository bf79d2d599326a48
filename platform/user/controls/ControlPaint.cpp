/*
 * Supplies the painting and query helpers that the controls' window procedures share. A paint
 * routine selects the control's font, calls ParentBrush for the background, and then draws text
 * with the colours that call left on the DC. SelectControlFont returns the font it displaced, and
 * the caller has to select that one back when it finishes. No state is kept here between calls,
 * and the pens and brushes the helpers create are deleted before they return.
 */
#include "platform/user/controls/ControlPaint.h"

#include "platform/user/controls/Controls.h"

namespace plat::wm::controls {

HBRUSH ParentBrush(HWND hwnd, HDC hdc, UINT msg) {
  // Edits and list boxes default to the window colours; other messages, such as WM_CTLCOLORSTATIC,
  // get the button face.
  const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  const int back = window ? COLOR_WINDOW : COLOR_BTNFACE;
  SetTextColor(hdc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  SetBkColor(hdc, GetSysColor(back));
  HWND parent = GetParent(hwnd);
  HBRUSH brush = nullptr;
  if (parent) {
    // Sent after the defaults are set, so colours the parent sets on hdc in its handler stay in
    // force.
    brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, msg, reinterpret_cast<WPARAM>(hdc),
                                                  reinterpret_cast<LPARAM>(hwnd)));
  }
  // The brush belongs to the parent or the system, so callers must not delete it.
  return brush ? brush : GetSysColorBrush(back);
}

HGDIOBJ SelectControlFont(HWND hwnd, HDC hdc) {
  auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  return SelectObject(hdc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
}

int ControlFontHeight(HWND hwnd) {
  HDC dc = GetDC(hwnd);
  TEXTMETRICA tm{};
  // Stays the answer when no DC can be had.
  tm.tmHeight = 13;
  if (dc) {
    HGDIOBJ old = SelectControlFont(hwnd, dc);
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  return tm.tmHeight;
}

std::string ControlText(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w) return {};
  // The lock covers the copy into the return value, so callers may use the string without it.
  auto lock = LockTable();
  return w->text;
}

bool ControlEnabled(HWND hwnd) { return IsWindowEnabled(hwnd) != FALSE; }

void FillSolid(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(hdc, &r, b);
  DeleteObject(b);
}

void SunkenBox(HDC hdc, RECT r, int fillColorIndex) {
  FillRect(hdc, &r, GetSysColorBrush(fillColorIndex));
  DrawEdge(hdc, &r, EDGE_SUNKEN, BF_RECT);
}

void CheckGlyph(HDC hdc, const RECT& box, COLORREF color) {
  // The classic 7 x 7 tick, three pixels thick, centred in the box.
  const int x = box.left + (box.right - box.left - 7) / 2;
  const int y = box.top + (box.bottom - box.top - 7) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  for (int t = 0; t < 3; ++t) {
    // LineTo leaves out its end point: the last stroke aims at (x + 7, y - 1) but ends on (x + 6,
    // y), which keeps the tick 7 pixels wide.
    MoveToEx(hdc, x, y + 2 + t, nullptr);
    LineTo(hdc, x + 2, y + 4 + t);
    LineTo(hdc, x + 7, y - 1 + t);
  }
  // The pen has to leave the DC before it is deleted.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void RadioGlyph(HDC hdc, const RECT& box, bool checked, bool pushed) {
  HBRUSH face = CreateSolidBrush(GetSysColor(pushed ? COLOR_BTNFACE : COLOR_WINDOW));
  HPEN rim = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldBrush = SelectObject(hdc, face);
  HGDIOBJ oldPen = SelectObject(hdc, rim);
  Ellipse(hdc, box.left, box.top, box.right, box.bottom);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(rim);
  DeleteObject(face);
  if (!checked) return;
  HBRUSH dot = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
  oldBrush = SelectObject(hdc, dot);
  // No outline, so the dot is fill only.
  oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  Ellipse(hdc, cx - 2, cy - 2, cx + 3, cy + 3);
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(dot);
}

void ControlTextOut(HDC hdc, const std::string& text, RECT r, UINT format, bool enabled) {
  if (text.empty()) return;
  const int mode = SetBkMode(hdc, TRANSPARENT);
  if (enabled) {
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
  } else {
    // Grayed text is embossed: a highlight copy one pixel down-right under the gray.
    const COLORREF old = SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &shadow, format);
    // Drawn second, so the gray covers the highlight wherever the two copies overlap.
    SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetTextColor(hdc, old);
  }
  SetBkMode(hdc, mode);
}

}  // namespace plat::wm::controls
