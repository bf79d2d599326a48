// The popup menu window (#32768): lays out and paints one level of an open menu in the
// classic flat look (raised edge, highlight bar, check column, submenu arrows) and passes
// its private messages to the tracker that shows it.
#include <algorithm>
#include <mutex>

#include "platform/gdi/Gdi.h"
#include "platform/user/MenuTracker.h"
#include "platform/user/controls/Controls.h"

namespace plat::wm {

namespace {

constexpr int kFrame = 3;         // the raised edge around the items
constexpr int kCheckColumn = 17;  // left of the text: check marks and their bitmaps
constexpr int kArrowColumn = 17;  // right of the text: submenu arrows
constexpr int kAccelGap = 12;     // between an item's label and its accelerator text
constexpr int kSeparatorHeight = 9;

// The tracker pointer is null until WM_NCCREATE stores the creation parameter and null again after
// WM_DESTROY, so messages outside that span must cope without a tracker.
struct MenuWindowState : ControlState {
  MenuTracker* tracker = nullptr;
};

// The label without its mnemonic markers, and the accelerator after a tab.
struct ItemText {
  std::string label;
  std::string accel;
};

// Cuts at the first tab: "Open\tCtrl+O" gives "Open" and "Ctrl+O". With no tab, find returns npos,
// so the substr below takes the whole text and accel stays empty.
ItemText SplitText(const std::string& text) {
  ItemText out;
  size_t tab = text.find('\t');
  out.label = text.substr(0, tab);
  if (tab != std::string::npos) out.accel = text.substr(tab + 1);
  return out;
}

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE TextSize(HDC dc, const std::string& text) {
  SIZE s{0, 0};
  if (!text.empty()) {
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT only sizes the rectangle and draws nothing. Empty text skips this and counts as
    // 0 wide, which lets the layout tell that no item has an accelerator.
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    s.cx = r.right - r.left;
    s.cy = r.bottom - r.top;
  }
  return s;
}

void DrawCheckGlyph(HDC hdc, const RECT& column, bool radio, COLORREF color) {
  const int cx = (column.left + column.right) / 2;
  const int cy = (column.top + column.bottom) / 2;
  if (radio) {
    HBRUSH b = CreateSolidBrush(color);
    RECT dot{cx - 3, cy - 3, cx + 3, cy + 3};
    HGDIOBJ oldBrush = SelectObject(hdc, b);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    // With the null pen no outline is drawn and the shape comes out a pixel short at the right and
    // bottom, hence the + 1 on both.
    Ellipse(hdc, dot.left, dot.top, dot.right + 1, dot.bottom + 1);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    // The brush may be deleted only once the old one is selected back into the DC.
    DeleteObject(b);
    return;
  }
  // A 7 x 7 tick, three pixels thick, as the classic check mark.
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  // Each pass draws the same stroke one pixel lower. LineTo leaves out its end point, so a stroke
  // covers columns cx - 3 to cx + 3, and the three together cover rows cy - 3 to cy + 3.
  for (int t = 0; t < 3; ++t) {
    MoveToEx(hdc, cx - 3, cy - 1 + t, nullptr);
    LineTo(hdc, cx - 1, cy + 1 + t);
    LineTo(hdc, cx + 4, cy - 4 + t);
  }
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void DrawBitmapCentered(HDC hdc, HBITMAP bitmap, const RECT& column) {
  BITMAP bm{};
  if (!GetObjectA(bitmap, sizeof bm, &bm)) return;
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  int w = std::min<int>(bm.bmWidth, column.right - column.left);
  int h = std::min<int>(bm.bmHeight, column.bottom - column.top);
  // Centers without scaling: a bitmap 13 wide in a 17 wide column starts 2 pixels in. A larger one
  // is cut to the column and shows its top left part, because the source origin stays 0, 0.
  BitBlt(hdc, column.left + (column.right - column.left - w) / 2, column.top + (column.bottom - column.top - h) / 2,
         w, h, mem, 0, 0, SRCCOPY);
  // The bitmap belongs to the menu item, so it is only taken out of the memory DC before that DC
  // goes, not deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void DrawArrow(HDC hdc, const RECT& item, COLORREF color) {
  const int x = item.right - kArrowColumn / 2 - 2;
  const int y = (item.top + item.bottom) / 2;
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(hdc, pen);
  // Four vertical lines of 7, 5, 3 and 1 pixels, each one step further right, form a solid
  // triangle pointing right.
  for (int i = 0; i < 4; ++i) {
    MoveToEx(hdc, x + i, y - 3 + i, nullptr);
    LineTo(hdc, x + i, y + 4 - i);
  }
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void PaintText(HDC hdc, const MenuEntry& e, RECT r, bool hot, bool disabled) {
  ItemText t = SplitText(e.text);
  RECT label = r;
  label.left += kCheckColumn;
  label.right -= kArrowColumn;
  // Label and accelerator share one box, aligned left and right. They do not collide because
  // LayoutMenuLevel made the box wide enough for the widest of both plus kAccelGap. The box is
  // passed by value, so each call starts from its own rectangle.
  auto draw = [&](RECT box, COLORREF color) {
    SetTextColor(hdc, color);
    DrawTextA(hdc, t.label.c_str(), static_cast<int>(t.label.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!t.accel.empty()) {
      DrawTextA(hdc, t.accel.c_str(), static_cast<int>(t.accel.size()), &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
  };
  if (disabled) {
    // Grayed text is embossed unless the highlight bar is under it.
    if (!hot) {
      // The light copy, one pixel down and right, has to come first so that the gray text lies on
      // top of it.
      RECT shadow = label;
      OffsetRect(&shadow, 1, 1);
      draw(shadow, GetSysColor(COLOR_3DHILIGHT));
    }
    draw(label, GetSysColor(COLOR_GRAYTEXT));
    return;
  }
  draw(label, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MenuTracker* tracker = controls::StateOf<MenuWindowState>(hwnd).tracker;
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      // CreateMenuWindow passes the tracker as the last CreateWindowExA argument, which arrives
      // here as lpCreateParams. Storing it this early makes it available to the messages that
      // follow.
      controls::StateOf<MenuWindowState>(hwnd).tracker = static_cast<MenuTracker*>(cs->lpCreateParams);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_PAINT:
      if (tracker) {
        tracker->paint(hwnd);
        return 0;
      }
      return controls::PaintThrough(hwnd);
    case WM_ERASEBKGND: return TRUE;  // the paint fills every pixel
    // A click in the popup must not activate it; the owner's window keeps the activation while the
    // menu is open.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case kMenuChoose:
      if (tracker) tracker->choose(static_cast<UINT>(wParam));
      return 0;
    case kMenuCancel:
      if (tracker) tracker->cancel();
      return 0;
    case WM_DESTROY:
      // The tracker hears of the loss before the pointer is cleared, so later messages to this
      // window no longer reach a tracker that may have left the stack.
      if (tracker) tracker->windowGone(hwnd);
      controls::StateOf<MenuWindowState>(hwnd).tracker = nullptr;
      return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

// Measures the items first, because the rectangles share one width that is known only after the
// last item. Fills level.rects and returns the size of the whole window, raised edge included.
// Owner-drawn items are measured by a message to the owner, so its code runs in the middle of the
// layout.
SIZE LayoutMenuLevel(HWND owner, MenuLevel& level) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ oldFont = dc ? SelectObject(dc, MenuFont()) : nullptr;
  int lineHeight = 13;
  if (dc) {
    TEXTMETRICA tm{};
    if (GetTextMetricsA(dc, &tm)) lineHeight = tm.tmHeight;
  }
  // A font 13 high gives rows of 19; the lower limit of 17 takes over for fonts below 11.
  const int textItemHeight = std::max(lineHeight + 6, 17);
  int labelWidth = 0;
  int accelWidth = 0;
  std::vector<int> heights;
  std::vector<int> ownerWidths;
  for (const MenuEntry& e : level.items) {
    int h = textItemHeight;
    int ownerWidth = 0;
    if (e.type & MF_SEPARATOR) {
      h = kSeparatorHeight;
    } else if (e.type & MF_OWNERDRAW) {
      // Width and height start at 0 and keep that value if the owner is gone or leaves the message
      // unanswered.
      MEASUREITEMSTRUCT mis{ODT_MENU, 0, e.id, 0, 0, e.data};
      if (IsWindow(owner)) SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      h = static_cast<int>(mis.itemHeight);
      ownerWidth = static_cast<int>(mis.itemWidth);
    } else if (dc) {
      ItemText t = SplitText(e.text);
      labelWidth = std::max(labelWidth, static_cast<int>(TextSize(dc, t.label).cx));
      accelWidth = std::max(accelWidth, static_cast<int>(TextSize(dc, t.accel).cx));
    }
    // One entry per item, separators too, keeps rects parallel to items; PaintMenuLevel pairs them
    // by index.
    heights.push_back(h);
    ownerWidths.push_back(ownerWidth);
  }
  if (dc) {
    SelectObject(dc, oldFont);
    ReleaseDC(nullptr, dc);
  }
  // With a widest label of 60 and a widest accelerator of 40 this is 17 + 60 + 12 + 40 + 17 = 146;
  // with no accelerators at all the gap goes too and it is 94.
  int width = kCheckColumn + labelWidth + (accelWidth ? kAccelGap + accelWidth : 0) + kArrowColumn;
  // Owner-drawn items get the check column on top of the width they asked for.
  for (int w : ownerWidths) width = std::max(width, w + kCheckColumn);
  width = std::max(width, 40);
  level.rects.clear();
  int y = kFrame;
  for (int h : heights) {
    level.rects.push_back(RECT{kFrame, y, kFrame + width, y + h});
    y += h;
  }
  // Rows of 19, 9 and 19 start at 3, 22 and 31 and end at 50, so the window is 53 high; a width of
  // 146 becomes 152.
  return SIZE{width + 2 * kFrame, y + kFrame};
}

void PaintMenuLevel(HWND owner, const MenuLevel& level, HDC hdc, const RECT& client) {
  // This fill must cover the whole client area, since WM_ERASEBKGND reports the background as done
  // without drawing it.
  FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
  RECT edge = client;
  DrawEdge(hdc, &edge, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  for (size_t i = 0; i < level.items.size() && i < level.rects.size(); ++i) {
    const MenuEntry& e = level.items[i];
    RECT r = level.rects[i];
    const bool hot = static_cast<int>(i) == level.hot;
    const bool disabled = (e.state & (MF_GRAYED | MF_DISABLED)) != 0;
    const bool checked = (e.state & MF_CHECKED) != 0;
    if (e.type & MF_SEPARATOR) {
      // In a row 9 high the line takes the fourth and fifth pixel rows. The continue keeps a
      // separator from getting a highlight bar even when it is the hot item.
      RECT line{r.left + 1, r.top + kSeparatorHeight / 2 - 1, r.right - 1, r.top + kSeparatorHeight / 2 + 1};
      DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    if (e.type & MF_OWNERDRAW) {
      UINT state = (hot ? ODS_SELECTED : 0) | (checked ? ODS_CHECKED : 0) |
                   ((e.state & MF_GRAYED) ? ODS_GRAYED : 0) | ((e.state & MF_DISABLED) ? ODS_DISABLED : 0);
      // For menus the hwndItem field carries the menu handle, hence the cast. The owner draws the
      // entire item, so highlight, check mark and arrow below are skipped.
      DRAWITEMSTRUCT dis{ODT_MENU, 0, e.id, ODA_DRAWENTIRE, state, reinterpret_cast<HWND>(level.menu), hdc, r, e.data};
      if (IsWindow(owner)) SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (hot) FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    const COLORREF ink = GetSysColor(disabled ? COLOR_GRAYTEXT : (hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    RECT column{r.left, r.top, r.left + kCheckColumn, r.bottom};
    // The item's own bitmap for its state wins, and an unchecked item may have one as well. The
    // built-in tick or dot appears only for a checked item without a bitmap.
    HBITMAP mark = checked ? e.checked : e.unchecked;
    if (mark) {
      DrawBitmapCentered(hdc, mark, column);
    } else if (checked) {
      DrawCheckGlyph(hdc, column, (e.type & MFT_RADIOCHECK) != 0, ink);
    }
    if (e.type & MF_BITMAP) {
      RECT box{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
      if (e.bitmap) DrawBitmapCentered(hdc, e.bitmap, box);
    } else {
      PaintText(hdc, e, r, hot, disabled);
    }
    if (e.sub) DrawArrow(hdc, r, ink);
  }
  SelectObject(hdc, oldFont);
}

// The first call registers the window class, and call_once keeps that to a single time across
// threads. The window is created without WS_VISIBLE, so showing it is left to the caller. It has
// no border style; the raised edge is painted inside the client area, which is why size already
// includes it.
HWND CreateMenuWindow(HWND owner, MenuTracker* tracker, int x, int y, SIZE size) {
  static std::once_flag once;
  std::call_once(once, [] {
    controls::RegisterBuiltIn(MENU_POPUP_CLASS, MenuWindowProc, CS_SAVEBITS | CS_DBLCLKS);
  });
  return CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, MENU_POPUP_CLASS, "", WS_POPUP, x, y, size.cx,
                         size.cy, owner, nullptr, nullptr, tracker);
}

}  // namespace plat::wm
