/*
 * Loads a menu resource, makes its items owner-drawn and draws them from records kept beside the
 * menu. LoadMenu has to come first: Decorate creates one record per item and stores its address as
 * the item's data, and LoadToolbar then gives images to those records. When Windows asks for a
 * size, a drawing or a mnemonic, the static handlers look the address up in LiveItems before
 * reading the record. DestroyMenu takes records and handles out of the two registries again. Draw
 * mode, icon size and mask colour are shared by all menus.
 */
#include "platform/kits/OrloMenu.h"

#include <algorithm>
#include <cctype>
#include <set>

// WM_MENUCHAR answer: run the item at the returned position.
#ifndef MNC_EXECUTE
#define MNC_EXECUTE 2
#endif

namespace {

constexpr int kItemHeightMin = 20;
constexpr int kSeparatorHeight = 7;
constexpr int kTextGap = 8;
constexpr COLORREF kIconColumn = RGB(0xEE, 0xF0, 0xF4);
constexpr COLORREF kHotFill = RGB(0xD6, 0xE6, 0xF8);
constexpr COLORREF kHotFrame = RGB(0x4A, 0x7E, 0xC0);

// The icon size and mask colour take effect when LoadToolbar cuts up the strip, so set them before
// that call. Draw mode and icon size are read again on each measure and draw.
UINT g_drawMode = 0;
SIZE g_iconSize = {16, 16};
COLORREF g_iconBackground = RGB(255, 0, 255);

}  // namespace

// The platform menu holds the record's raw address, so a record must not move while the menu
// lives; m_items therefore stores pointers, not values. The images handle is borrowed from the
// menu's m_hImages.
struct OrloMenu::Item {
  CString text;
  UINT id = 0;
  int image = -1;
  bool popup = false;
  bool separator = false;
  HIMAGELIST images = nullptr;
};

namespace {

// Items of live kit menus: WM_DRAWITEM data is trusted only when it is one of these.
std::set<const void*>& LiveItems() {
  // Built on first use, so it exists whenever a menu registers an item.
  static std::set<const void*> items;
  return items;
}

std::set<HMENU>& LiveMenus() {
  static std::set<HMENU> menus;
  return menus;
}

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  ::FrameRect(dc, &r, brush);
  ::DeleteObject(brush);
}

void DrawCheck(HDC dc, const RECT& column, COLORREF ink) {
  HPEN pen = ::CreatePen(PS_SOLID, 2, ink);
  HGDIOBJ old = ::SelectObject(dc, pen);
  const int cx = (column.left + column.right) / 2;
  const int cy = (column.top + column.bottom) / 2;
  ::MoveToEx(dc, cx - 4, cy, nullptr);
  ::LineTo(dc, cx - 1, cy + 3);
  ::LineTo(dc, cx + 4, cy - 3);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

}  // namespace

OrloMenu::OrloMenu() = default;
OrloMenu::~OrloMenu() { DestroyMenu(); }

void OrloMenu::SetMenuDrawMode(UINT mode) { g_drawMode = mode; }
UINT OrloMenu::GetMenuDrawMode() { return g_drawMode; }
void OrloMenu::SetIconSize(int width, int height) {
  // A size that is not positive is ignored and the previous one stays in force.
  if (width > 0 && height > 0) g_iconSize = SIZE{width, height};
}
SIZE OrloMenu::GetIconSize() { return g_iconSize; }
void OrloMenu::SetBitmapBackground(COLORREF color) { g_iconBackground = color; }
COLORREF OrloMenu::GetBitmapBackground() { return g_iconBackground; }

BOOL OrloMenu::LoadMenu(UINT menuId) {
  // Frees the earlier tree and its records, so one object can be loaded again; if the resource is
  // then missing, the object is left empty.
  DestroyMenu();
  HMENU menu = ::LoadMenuA(nullptr, MAKEINTRESOURCE(menuId));
  if (menu == nullptr) return FALSE;
  Attach(menu);
  m_bOwnsMenu = true;
  LiveMenus().insert(menu);
  Decorate(menu);
  return TRUE;
}

// Turns every item into an owner-drawn one carrying its record, depth first, so that the
// toolbar's images can later be handed out in menu order.
void OrloMenu::Decorate(HMENU menu) {
  const int count = ::GetMenuItemCount(menu);
  for (int pos = 0; pos < count; ++pos) {
    auto item = std::make_unique<Item>();
    char text[256] = {0};
    ::GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
    item->text = text;
    const UINT state = ::GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION);
    HMENU sub = ::GetSubMenu(menu, pos);
    item->popup = sub != nullptr;
    // For an item with a sub-menu the state holds the sub-menu's item count in its high byte: 8
    // entries give 0x0800, the same bit as MF_SEPARATOR. Popups are therefore ruled out before the
    // flag is tested.
    item->separator = !item->popup && (state & MF_SEPARATOR) != 0;
    item->id = item->popup ? 0 : ::GetMenuItemID(menu, pos);
    if (!item->separator) {
      // ModifyMenuA replaces the item's flags as a whole, so greyed, disabled and checked must be
      // passed along or they would be lost.
      const UINT keep = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
      const UINT_PTR idOrPopup = item->popup ? reinterpret_cast<UINT_PTR>(sub) : item->id;
      ::ModifyMenuA(menu, static_cast<UINT>(pos),
                    MF_BYPOSITION | MF_OWNERDRAW | keep | (item->popup ? MF_POPUP : 0), idOrPopup,
                    reinterpret_cast<LPCSTR>(item.get()));
      // Separators are neither changed nor registered, so the platform goes on drawing them.
      LiveItems().insert(item.get());
    }
    m_items.push_back(std::move(item));
    if (sub) {
      LiveMenus().insert(sub);
      Decorate(sub);
    }
  }
}

BOOL OrloMenu::LoadToolbar(UINT toolbarId) {
  if (m_hMenu == nullptr) return FALSE;
  HBITMAP strip = ::LoadBitmapA(nullptr, MAKEINTRESOURCE(toolbarId));
  if (strip == nullptr) return FALSE;
  BITMAP bm{};
  ::GetObjectA(strip, sizeof bm, &bm);
  // The new list is built and checked before the old one is released, so a failed call leaves the
  // present icons in place.
  HIMAGELIST images = ::ImageList_Create(g_iconSize.cx, g_iconSize.cy, ILC_COLOR24 | ILC_MASK, 8, 8);
  const int added = images ? ::ImageList_AddMasked(images, strip, g_iconBackground) : -1;
  ::DeleteObject(strip);
  if (images == nullptr || added < 0 || bm.bmWidth < g_iconSize.cx) {
    if (images) ::ImageList_Destroy(images);
    return FALSE;
  }
  if (m_hImages) ::ImageList_Destroy(m_hImages);
  m_hImages = images;
  const int available = ::ImageList_GetImageCount(images);
  int next = 0;
  for (auto& item : m_items) {
    // Separators and popups use up no image. Commands beyond the end of the strip get -1: with 3
    // images, the fourth command has no icon.
    if (item->separator || item->popup) continue;
    item->images = images;
    item->image = next < available ? next : -1;
    ++next;
  }
  return TRUE;
}

void OrloMenu::ForgetItems() {
  // The address leaves the registry before the record is freed, so LiveItems does not vouch for a
  // dead record.
  for (auto& item : m_items) LiveItems().erase(item.get());
  m_items.clear();
}

BOOL OrloMenu::DestroyMenu() {
  // The sub-menu wrappers go first, while the handles they refer to still exist; as they own
  // nothing, they merely detach.
  m_subMenus.clear();
  ForgetItems();
  if (m_hImages) {
    ::ImageList_Destroy(m_hImages);
    m_hImages = nullptr;
  }
  if (m_hMenu == nullptr) return FALSE;
  // Detaching empties m_hMenu, so the object no longer refers to a handle that is about to be
  // freed.
  HMENU menu = Detach();
  // A wrapper made by GetSubMenu stops here, because the loaded menu frees the whole tree.
  if (!m_bOwnsMenu) return TRUE;
  m_bOwnsMenu = false;
  // Forget the whole tree's handles before the platform frees them.
  std::vector<HMENU> pending{menu};
  // ::DestroyMenu frees sub-menus along with their parent, and freed handles can no longer be
  // asked for children, so the tree is walked beforehand with a list of handles still to visit.
  while (!pending.empty()) {
    HMENU h = pending.back();
    pending.pop_back();
    LiveMenus().erase(h);
    const int count = ::GetMenuItemCount(h);
    for (int i = 0; i < count; ++i) {
      if (HMENU sub = ::GetSubMenu(h, i)) pending.push_back(sub);
    }
  }
  return ::DestroyMenu(menu);
}

OrloMenu* OrloMenu::GetSubMenu(int pos) {
  if (m_hMenu == nullptr) return nullptr;
  HMENU sub = ::GetSubMenu(m_hMenu, pos);
  if (sub == nullptr) return nullptr;
  // Wrappers are found again by handle, so repeated calls return the same pointer. It stays valid
  // until this menu is destroyed or loaded again.
  for (auto& wrapper : m_subMenus) {
    if (wrapper->m_hMenu == sub) return wrapper.get();
  }
  // The wrapper has no records of its own, so ask the loaded menu for GetItemImage; GetItemText
  // works on both, as it reaches the record through the item data.
  auto wrapper = std::make_unique<OrloMenu>();
  wrapper->Attach(sub);  // not owned: freed with this menu
  wrapper->m_hImages = nullptr;
  m_subMenus.push_back(std::move(wrapper));
  return m_subMenus.back().get();
}

int OrloMenu::GetMenuItemCount() const { return m_hMenu ? ::GetMenuItemCount(m_hMenu) : -1; }
UINT OrloMenu::GetMenuItemID(int pos) const {
  return m_hMenu ? ::GetMenuItemID(m_hMenu, pos) : static_cast<UINT>(-1);
}
UINT OrloMenu::GetMenuState(UINT item, UINT flags) const {
  return m_hMenu ? ::GetMenuState(m_hMenu, item, flags) : static_cast<UINT>(-1);
}
UINT OrloMenu::EnableMenuItem(UINT item, UINT enable) {
  return m_hMenu ? static_cast<UINT>(::EnableMenuItem(m_hMenu, item, enable)) : static_cast<UINT>(-1);
}
UINT OrloMenu::CheckMenuItem(UINT item, UINT check) {
  return m_hMenu ? ::CheckMenuItem(m_hMenu, item, check) : static_cast<UINT>(-1);
}

CString OrloMenu::GetItemText(UINT item, UINT flags) const {
  char text[256] = {0};
  if (m_hMenu) ::GetMenuStringA(m_hMenu, item, text, sizeof text, flags);
  // Owner-drawn items keep their text in the record.
  if (text[0] == '\0' && m_hMenu) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    // Without MF_BYPOSITION in the flags, item is taken as a command ID. The data is read as a
    // record only after IsKitItem has confirmed it.
    if (::GetMenuItemInfoA(m_hMenu, item, (flags & MF_BYPOSITION) != 0, &info) &&
        IsKitItem(info.dwItemData)) {
      return reinterpret_cast<const Item*>(info.dwItemData)->text;
    }
  }
  return CString(text);
}

// The first record with the ID wins. The result is also -1 for a command the strip had no image
// left for.
int OrloMenu::GetItemImage(UINT commandId) const {
  for (const auto& item : m_items) {
    if (!item->popup && !item->separator && item->id == commandId) return item->image;
  }
  return -1;
}

BOOL OrloMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT reserved) {
  if (m_hMenu == nullptr) return FALSE;
  // Passes on the platform's result, so with TPM_RETURNCMD it is the chosen command's ID, or 0
  // when nothing was chosen.
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, reserved);
}

BOOL OrloMenu::IsKitItem(ULONG_PTR itemData) {
  // The value is only compared, not dereferenced, so item data from other controls can be passed
  // in.
  return itemData != 0 && LiveItems().count(reinterpret_cast<const void*>(itemData)) != 0;
}

BOOL OrloMenu::IsKitMenu(HMENU menu) { return menu != nullptr && LiveMenus().count(menu) != 0; }

void OrloMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (mis == nullptr || !IsKitItem(mis->itemData)) return;
  const auto* item = reinterpret_cast<const Item*>(mis->itemData);
  // Measuring needs some device context and the message brings none, so the screen's is borrowed.
  HDC dc = ::GetDC(nullptr);
  SIZE extent{0, 0};
  if (dc) {
    HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, 0, 0};
    ::DrawTextA(dc, item->text.GetString(), item->text.GetLength(), &r, DT_CALCRECT | DT_SINGLELINE);
    extent = SIZE{r.right - r.left, r.bottom - r.top};
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
  }
  const int icon = g_drawMode == 1 ? g_iconSize.cx + 8 : 0;
  // In mode 1 with icons 16 wide, a text of 60 pixels gives 24 + 8 + 60 + 8 = 100, and 112 for a
  // popup. DrawItem computes the same icon column, so keep the two in step.
  mis->itemWidth = static_cast<UINT>(icon + kTextGap + extent.cx + kTextGap + (item->popup ? 12 : 0));
  mis->itemHeight = static_cast<UINT>(std::max<int>({kItemHeightMin, static_cast<int>(extent.cy) + 6,
                                                     static_cast<int>(g_iconSize.cy) + 4}));
  if (item->separator) mis->itemHeight = kSeparatorHeight;
}

void OrloMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (dis == nullptr || dis->CtlType != ODT_MENU || !IsKitItem(dis->itemData)) return;
  const auto* item = reinterpret_cast<const Item*>(dis->itemData);
  HDC dc = dis->hDC;
  const RECT r = dis->rcItem;
  const bool hot = (dis->itemState & ODS_SELECTED) != 0;
  const bool grayed = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const bool checked = (dis->itemState & ODS_CHECKED) != 0;
  const int iconColumn = g_drawMode == 1 ? g_iconSize.cx + 8 : 0;

  // Layers go from back to front: background, icon column, highlight, icon or tick, then text.
  // Changing the order would hide earlier parts.
  Fill(dc, r, ::GetSysColor(COLOR_MENU));
  RECT column{r.left, r.top, r.left + iconColumn, r.bottom};
  if (g_drawMode == 1) Fill(dc, column, kIconColumn);
  // A greyed item gets no highlight when the selection passes over it.
  if (hot && !grayed) {
    RECT band = r;
    band.left += 1;
    band.right -= 1;
    if (g_drawMode == 1) {
      Fill(dc, band, kHotFill);
      Frame(dc, band, kHotFrame);
    } else {
      Fill(dc, band, ::GetSysColor(COLOR_HIGHLIGHT));
    }
  }
  if (g_drawMode == 1 && item->image >= 0 && item->images) {
    const int x = column.left + (iconColumn - g_iconSize.cx) / 2;
    const int y = r.top + ((r.bottom - r.top) - g_iconSize.cy) / 2;
    ::ImageList_Draw(item->images, item->image, dc, x, y, ILD_TRANSPARENT);
  } else if (checked) {
    // Mode 0 has no icon column, so the tick gets a strip of 20 pixels to be centred in.
    RECT mark{r.left, r.top, r.left + std::max(iconColumn, 20), r.bottom};
    DrawCheck(dc, mark, ::GetSysColor(COLOR_MENUTEXT));
  }
  COLORREF ink = ::GetSysColor(COLOR_MENUTEXT);
  if (grayed) ink = ::GetSysColor(COLOR_GRAYTEXT);
  else if (hot && g_drawMode != 1) ink = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  RECT text = r;
  // In mode 1 with icons 16 wide the text starts at 24 + 8 = 32. In mode 0 it starts at 20 + 8 -
  // 12 = 16, just right of the tick, whose points run from 6 to 14.
  text.left += std::max(iconColumn, 20) + kTextGap - (iconColumn ? 0 : 12);
  text.right -= kTextGap;
  // Text mode and colour are put back afterwards, because the device context belongs to the
  // caller.
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldInk = ::SetTextColor(dc, ink);
  ::DrawTextA(dc, item->text.GetString(), item->text.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  ::SetTextColor(dc, oldInk);
  ::SetBkMode(dc, oldMode);
}

// Windows cannot match mnemonics on owner-drawn items by itself, so the records' texts are
// searched here. Case is ignored, the first match wins, and 0 means that no item matched.
LRESULT OrloMenu::FindKeyboardShortcut(UINT nChar, UINT, HMENU menu) {
  if (!IsKitMenu(menu)) return 0;
  const int count = ::GetMenuItemCount(menu);
  const char wanted = static_cast<char>(::toupper(static_cast<unsigned char>(nChar)));
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA;
    // Separators have no registered record and are passed over here.
    if (!::GetMenuItemInfoA(menu, static_cast<UINT>(pos), TRUE, &info) || !IsKitItem(info.dwItemData)) {
      continue;
    }
    const CString& text = reinterpret_cast<const Item*>(info.dwItemData)->text;
    const int amp = text.Find('&');
    // The length test keeps an ampersand at the very end of the text from reading past it. For
    // "E&xit" the letter compared is x.
    if (amp >= 0 && amp + 1 < text.GetLength() &&
        ::toupper(static_cast<unsigned char>(text[amp + 1])) == wanted) {
      return MAKELRESULT(pos, MNC_EXECUTE);
    }
  }
  return 0;
}
