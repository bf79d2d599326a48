/*
 * Draws one row of an owner-drawn list box from the DRAWITEMSTRUCT it is given: background, glyph,
 * label, then focus rectangle, so that the later parts lie on top. The item data picks the glyph
 * and the text is fetched from the list box itself, so nothing is kept between calls. The glyph
 * helpers take the top-left corner of a 16-pixel square.
 */
#include "platform/comdlg/FileListPainter.h"

#include <string>

#include "platform/gdi/Gdi.h"

namespace comdlg {

namespace {

// A shape filled with one colour and outlined with another; the device context gets its own
// pen and brush back.
void Shape(HDC hdc, const POINT* points, int count, COLORREF fill, COLORREF line) {
  HBRUSH brush = CreateSolidBrush(fill);
  HPEN pen = CreatePen(PS_SOLID, 1, line);
  HGDIOBJ oldBrush = SelectObject(hdc, brush);
  HGDIOBJ oldPen = SelectObject(hdc, pen);
  Polygon(hdc, points, count);
  // The old pen and brush go back first, because a GDI object must not be deleted while it is
  // selected into a device context.
  SelectObject(hdc, oldPen);
  SelectObject(hdc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(hdc, pen);
  MoveToEx(hdc, x0, y0, nullptr);
  LineTo(hdc, x1, y1);
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void DrawFolder(HDC hdc, int x, int y) {
  const POINT back[] = {{x + 1, y + 3}, {x + 6, y + 3}, {x + 8, y + 5}, {x + 14, y + 5},
                        {x + 14, y + 13}, {x + 1, y + 13}};
  Shape(hdc, back, 6, RGB(232, 186, 72), RGB(160, 118, 30));
  // Drawn second so that it covers the lower part of the back and leaves the tab showing above.
  const POINT front[] = {{x + 1, y + 7}, {x + 15, y + 7}, {x + 14, y + 13}, {x + 1, y + 13}};
  Shape(hdc, front, 4, RGB(250, 214, 110), RGB(160, 118, 30));
}

void DrawPage(HDC hdc, int x, int y) {
  const POINT page[] = {{x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 14},
                        {x + 3, y + 14}};
  Shape(hdc, page, 5, RGB(255, 255, 255), RGB(110, 120, 135));
  const POINT fold[] = {{x + 10, y + 1}, {x + 10, y + 4}, {x + 13, y + 4}};
  Shape(hdc, fold, 3, RGB(214, 222, 232), RGB(110, 120, 135));
  // Text lines at rows 6, 8, 10 and 12; LineTo leaves out its end point, so each runs from x + 5
  // to x + 10.
  for (int row = 6; row <= 12; row += 2) Line(hdc, x + 5, y + row, x + 11, y + row, RGB(150, 170, 200));
}

}  // namespace

void FileListPainter::Draw(const DRAWITEMSTRUCT& item) {
  // An item ID of -1 means an empty list: there is no row to paint, but the focus must still show.
  if (item.itemID == static_cast<UINT>(-1)) {
    if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
    return;
  }
  HDC hdc = item.hDC;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  RECT r = item.rcItem;
  FillRect(hdc, &r, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

  // A row 18 pixels high leaves 2 to spare, so the glyph starts 1 pixel down.
  const int glyphY = r.top + (r.bottom - r.top - 16) / 2;
  if (item.itemData == 1) {
    DrawFolder(hdc, r.left + 3, glyphY);
  } else {
    DrawPage(hdc, r.left + 3, glyphY);
  }

  std::string text;
  const LRESULT length = SendMessageA(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
  if (length > 0) {
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra byte; the
    // second resize drops it, or blanks the label when the fetch fails.
    text.resize(static_cast<size_t>(length) + 1);
    const LRESULT got = SendMessageA(item.hwndItem, LB_GETTEXT, item.itemID,
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(got > 0 && got <= length ? static_cast<size_t>(got) : 0);
  }
  RECT label = r;
  // The glyph's indent of 3, its width of 16 and a gap of 4 make 23.
  label.left += 23;
  label.right -= 2;
  SetBkMode(hdc, TRANSPARENT);
  const COLORREF old = SetTextColor(hdc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  // DT_NOPREFIX keeps an "&" in a file name from turning into an underline.
  DrawTextA(hdc, text.c_str(), static_cast<int>(text.size()), &label,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS);
  SetTextColor(hdc, old);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(hdc, &item.rcItem);
}

}  // namespace comdlg
