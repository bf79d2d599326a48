// The menu calls over the menu table: building, editing and querying menus, and the minimal
// menu-bar calls (the program shows no menu bar).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/kernel/KernelObject.h"
#include "platform/user/MenuTable.h"
#include "platform/user/UserInternal.h"

using plat::wm::MenuEntry;
using plat::wm::MenuRecord;
using plat::wm::MenuTable;

namespace {

// Flag bits an item's type keeps; the rest of an AppendMenu flag word is state or addressing.
constexpr UINT kTypeBits = MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW | MF_POPUP | MF_MENUBREAK |
                           MF_MENUBARBREAK | MF_RIGHTJUSTIFY;
// MF_GRAYED and MF_DISABLED are separate bits here (1 and 2), so MFS_GRAYED, which is 3, passes
// through whole.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

// Splits one AppendMenu-style flag word into type and state and reads the two untyped arguments by
// those flags. Addressing bits such as MF_BYPOSITION fall outside both masks and are dropped.
MenuEntry EntryFrom(UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  MenuEntry e;
  e.type = flags & kTypeBits;
  e.state = flags & kStateBits;
  // The id and the submenu handle share one argument, so an entry with a submenu keeps id 0.
  if (flags & MF_POPUP) {
    e.sub = reinterpret_cast<HMENU>(idOrPopup);
  } else {
    e.id = static_cast<UINT>(idOrPopup);
  }
  // The item word is a string, a bitmap or the owner's value depending on the type.
  if (flags & MF_OWNERDRAW) {
    e.data = reinterpret_cast<ULONG_PTR>(item);
  } else if (flags & MF_BITMAP) {
    e.bitmap = reinterpret_cast<HBITMAP>(const_cast<char*>(item));
  } else if (!(flags & MF_SEPARATOR) && item) {
    // A null item leaves the text empty; assigning a null pointer to a std::string would be
    // undefined.
    e.text = item;
  }
  return e;
}

// Checks a submenu handle before it is stored, so that an entry is not created with a handle the
// table doesn't know. Flags without MF_POPUP pass, because the argument is then a plain id.
bool PopupValid(UINT flags, UINT_PTR idOrPopup) {
  if (!(flags & MF_POPUP)) return true;
  if (MenuTable::get().exists(reinterpret_cast<HMENU>(idOrPopup))) return true;
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return false;
}

// Changes the item's state bits under mask to bits; returns the previous bits or -1.
LONG ChangeState(HMENU menu, UINT item, UINT flags, UINT mask, UINT bits) {
  // By command the item may sit in a submenu, so the change below goes to place.menu and not to
  // the menu passed in.
  auto place = MenuTable::get().locate(menu, item, flags);
  if (!place.menu) return -1;
  LONG old = -1;
  MenuTable::get().with(place.menu, [&](MenuRecord& r) {
    // The table's lock is released between locate and with, so the index is checked again; if the
    // item has gone, -1 is returned.
    if (place.index >= static_cast<int>(r.items.size())) return;
    MenuEntry& e = r.items[static_cast<size_t>(place.index)];
    old = static_cast<LONG>(e.state & mask);
    // Bits outside mask survive: state 8 (checked) with mask 3 and bits 1 becomes 9, and the
    // returned old value is 0.
    e.state = (e.state & ~mask) | (bits & mask);
  });
  return old;
}

// Copies a resource menu into the table, recursing into popups. From depth 16 on, a popup entry is
// added as a plain item with its own id, which bounds the recursion.
void BuildFrom(HMENU menu, const std::vector<res::MenuItem>& items, int depth) {
  for (const res::MenuItem& item : items) {
    if ((item.flags & MF_POPUP) && depth < 16) {
      HMENU sub = CreatePopupMenu();
      BuildFrom(sub, item.children, depth + 1);
      AppendMenuA(menu, item.flags, reinterpret_cast<UINT_PTR>(sub), item.text.c_str());
    } else {
      // MF_POPUP must be cleared here, or InsertMenuA would take the id for a submenu handle and
      // refuse it.
      AppendMenuA(menu, item.flags & ~MF_POPUP, static_cast<UINT_PTR>(item.id),
                  (item.flags & MF_SEPARATOR) ? nullptr : item.text.c_str());
    }
  }
}

// Guards the map below. It is held while menus are created and destroyed, so the order is this
// mutex first, then the menu table's.
std::mutex g_systemMenuMutex;
std::map<HWND, HMENU>& SystemMenus() {
  static std::map<HWND, HMENU> menus;
  return menus;
}

// Builds the system menu a window starts with. The ids are the SC_ commands, and the tab in the
// last text sets off the shortcut from the label.
HMENU DefaultSystemMenu() {
  HMENU m = CreatePopupMenu();
  AppendMenuA(m, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenuA(m, MF_STRING, SC_MOVE, "&Move");
  AppendMenuA(m, MF_STRING, SC_SIZE, "&Size");
  AppendMenuA(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenuA(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
  return m;
}

}  // namespace

HMENU CreateMenu() { return MenuTable::get().create(false); }
HMENU CreatePopupMenu() { return MenuTable::get().create(true); }

// Accepts an integer resource or a "#123" string, which gives id 123. A null name or another
// string leaves id 0 and ends in the not-found error.
HMENU LoadMenuA(HINSTANCE, LPCSTR name) {
  int id = 0;
  if (name && IS_INTRESOURCE(name)) {
    id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  } else if (name && name[0] == '#') {
    id = std::atoi(name + 1);
  }
  const res::Menu* menu = id ? res::ResourceTable::get().findMenu(id) : nullptr;
  if (!menu) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  HMENU h = CreateMenu();
  BuildFrom(h, menu->items, 0);
  return h;
}

BOOL DestroyMenu(HMENU menu) { return MenuTable::get().destroy(menu) ? TRUE : FALSE; }
BOOL IsMenu(HMENU menu) { return MenuTable::get().exists(menu) ? TRUE : FALSE; }

// Position -1 makes InsertMenuA skip the lookup and append to this very menu.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  return InsertMenuA(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, item);
}

// Inserts before the item named by position or id. An unknown menu is caught by the last with
// call, which sets the error and gives FALSE.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  if (!PopupValid(flags, idOrPopup)) return FALSE;
  MenuTable& table = MenuTable::get();
  HMENU target = menu;
  int at = -1;  // append
  if (position != static_cast<UINT>(-1)) {
    auto place = table.locate(menu, position, flags);
    // By command an unknown item appends; by position a position past the end appends.
    if (place.menu) {
      // By command the match may lie in a submenu; the new item then goes next to it there.
      target = place.menu;
      at = place.index;
    }
  }
  MenuEntry entry = EntryFrom(flags, idOrPopup, item);
  return table.with(target, [&](MenuRecord& r) {
    if (at < 0 || at > static_cast<int>(r.items.size())) {
      r.items.push_back(std::move(entry));
    } else {
      r.items.insert(r.items.begin() + at, std::move(entry));
    }
  }) ? TRUE : FALSE;
}

// Translates the structure into InsertMenuA's arguments, taking just the fields fMask marks as
// filled in, then stores the item data in a second step because InsertMenuA has no parameter for
// it.
BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT flags = byPosition ? MF_BYPOSITION : MF_BYCOMMAND;
  UINT_PTR idOrPopup = 0;
  LPCSTR text = nullptr;
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) flags |= info->fType & (kTypeBits | MFT_RADIOCHECK);
  if (info->fMask & MIIM_STATE) flags |= info->fState & kStateBits;
  if (info->fMask & MIIM_ID) idOrPopup = info->wID;
  // InsertMenuA has one argument for both id and submenu, so a submenu handle takes the place of
  // wID.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu) {
    flags |= MF_POPUP;
    idOrPopup = reinterpret_cast<UINT_PTR>(info->hSubMenu);
  }
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) text = info->dwTypeData;
  // EntryFrom stores the item word of an owner-drawn entry as its data, so the data travels in the
  // text argument.
  if ((flags & MF_OWNERDRAW) && (info->fMask & MIIM_DATA)) {
    text = reinterpret_cast<LPCSTR>(info->dwItemData);
  }
  // Where the new item lands: in place of the item named, or at the end.
  auto place = MenuTable::get().locate(menu, item, flags);
  // The place has to be looked up before this call: the insertion shifts the named item down by
  // one, and the new item takes its old index.
  if (!InsertMenuA(menu, item, flags, idOrPopup, text)) return FALSE;
  if ((info->fMask & MIIM_DATA) && !(flags & MF_OWNERDRAW)) {
    MenuTable::get().with(place.menu ? place.menu : menu, [&](MenuRecord& r) {
      // No place means the item was appended, so it is the last one of the menu.
      size_t i = place.menu ? static_cast<size_t>(place.index) : r.items.size() - 1;
      if (i < r.items.size()) r.items[i].data = info->dwItemData;
    });
  }
  return TRUE;
}

// Fills in the fields fMask asks for and leaves the others as they were. cch is read as the buffer
// size and written back as the full text length.
BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  if (!info || info->cbSize < sizeof(MENUITEMINFOA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto place = MenuTable::get().locate(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!place.menu) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  auto items = MenuTable::get().snapshot(place.menu);
  const MenuEntry& e = items.at(static_cast<size_t>(place.index));
  // The submenu is reported through hSubMenu, so MF_POPUP is kept out of the type.
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = e.type & ~MF_POPUP;
  if (info->fMask & MIIM_STATE) info->fState = e.state;
  if (info->fMask & MIIM_ID) info->wID = e.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = e.sub;
  if (info->fMask & MIIM_CHECKMARKS) {
    info->hbmpChecked = e.checked;
    info->hbmpUnchecked = e.unchecked;
  }
  if (info->fMask & MIIM_DATA) info->dwItemData = e.data;
  if (info->fMask & (MIIM_STRING | MIIM_TYPE)) {
    // With no buffer the caller still learns the length. Text "Copy" and cch 3 give "Co" plus the
    // terminator, and cch comes back as 4.
    if (info->dwTypeData && info->cch > 0) {
      size_t n = std::min<size_t>(e.text.size(), info->cch - 1);
      std::memcpy(info->dwTypeData, e.text.data(), n);
      info->dwTypeData[n] = '\0';
    }
    info->cch = static_cast<UINT>(e.text.size());
  }
  return TRUE;
}

// Replaces the entry in place, so the positions of the other items don't change. A bad submenu
// handle is refused before anything is touched.
BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR item) {
  if (!PopupValid(flags, idOrPopup)) return FALSE;
  auto place = MenuTable::get().locate(menu, position, flags);
  if (!place.menu) {
    if (GetLastError() != ERROR_INVALID_MENU_HANDLE) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  HMENU oldSub = nullptr;
  MenuEntry entry = EntryFrom(flags, idOrPopup, item);
  MenuTable::get().with(place.menu, [&](MenuRecord& r) {
    MenuEntry& e = r.items[static_cast<size_t>(place.index)];
    // Passing the item's present submenu again keeps that submenu alive.
    if (e.sub && e.sub != entry.sub) oldSub = e.sub;
    // The arguments carry no check mark bitmaps, so those set by SetMenuItemBitmaps are carried
    // over to the new entry.
    entry.checked = e.checked;
    entry.unchecked = e.unchecked;
    e = std::move(entry);
  });
  // A replaced submenu goes with its item, as the platform destroys it.
  if (oldSub) MenuTable::get().destroy(oldSub);
  return TRUE;
}

namespace {
// Shared by DeleteMenu and RemoveMenu, which differ in what happens to the item's submenu: the
// first destroys it, the second leaves its handle valid for the caller to use again or destroy.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySub) {
  auto place = MenuTable::get().locate(menu, position, flags);
  if (!place.menu) {
    if (GetLastError() != ERROR_INVALID_MENU_HANDLE) SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return FALSE;
  }
  HMENU sub = nullptr;
  MenuTable::get().with(place.menu, [&](MenuRecord& r) {
    sub = r.items[static_cast<size_t>(place.index)].sub;
    r.items.erase(r.items.begin() + place.index);
  });
  // Must come after with has returned: destroy takes the same non-recursive mutex and would
  // deadlock inside the callback.
  if (destroySub && sub) MenuTable::get().destroy(sub);
  return TRUE;
}
}  // namespace

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return TakeOut(menu, position, flags, false); }

// NULL covers an unknown menu, a position out of range and an item without a submenu.
HMENU GetSubMenu(HMENU menu, int position) {
  HMENU sub = nullptr;
  MenuTable::get().with(menu, [&](MenuRecord& r) {
    if (position >= 0 && position < static_cast<int>(r.items.size())) {
      sub = r.items[static_cast<size_t>(position)].sub;
    }
  });
  return sub;
}

int GetMenuItemCount(HMENU menu) {
  int n = -1;
  MenuTable::get().with(menu, [&](MenuRecord& r) { n = static_cast<int>(r.items.size()); });
  return n;
}

// Returns -1 for a submenu entry as well as for a bad position or menu, so -1 doesn't prove that
// the item is missing.
UINT GetMenuItemID(HMENU menu, int position) {
  UINT id = static_cast<UINT>(-1);
  MenuTable::get().with(menu, [&](MenuRecord& r) {
    if (position < 0 || position >= static_cast<int>(r.items.size())) return;
    const MenuEntry& e = r.items[static_cast<size_t>(position)];
    if (!e.sub) id = e.id;
  });
  return id;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  auto place = MenuTable::get().locate(menu, item, flags);
  if (!place.menu) return 0;
  std::string text;
  MenuTable::get().with(place.menu, [&](MenuRecord& r) { text = r.items[static_cast<size_t>(place.index)].text; });
  // Without a buffer the full length is returned, so the caller can allocate length + 1. With one,
  // the count copied is returned: "Restore" and size 5 give "Rest" and 4.
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  size_t n = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

// The one flag word carries both the addressing and the new state. MF_ENABLED is 0, so passing it
// clears both bits.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  return ChangeState(menu, item, enable, MF_GRAYED | MF_DISABLED, enable);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  return static_cast<DWORD>(ChangeState(menu, item, check, MF_CHECKED, check));
}

// Checks one item of a range and unchecks the rest, all under a single lock. If check lies outside
// the range, the range ends up with nothing checked and FALSE is returned.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  bool byPosition = (flags & MF_BYPOSITION) != 0;
  // By command the checked item's id finds the menu that holds the group; by position the group is
  // in the given menu and first must exist.
  auto place = MenuTable::get().locate(menu, byPosition ? first : check, flags);
  if (!place.menu) return FALSE;
  bool found = false;
  MenuTable::get().with(place.menu, [&](MenuRecord& r) {
    for (size_t i = 0; i < r.items.size(); ++i) {
      MenuEntry& e = r.items[i];
      UINT key = byPosition ? static_cast<UINT>(i) : e.id;
      // Submenus and separators inside the range keep their state and don't become radio items.
      if (key < first || key > last || e.sub || (e.type & MF_SEPARATOR)) continue;
      bool on = key == check;
      found = found || on;
      e.type |= MFT_RADIOCHECK;
      e.state = on ? (e.state | MF_CHECKED) : (e.state & ~MF_CHECKED);
    }
  });
  return found ? TRUE : FALSE;
}

// Stores just the handles. Nothing in the menu table frees the bitmaps, so they remain the
// caller's to delete.
BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  auto place = MenuTable::get().locate(menu, position, flags);
  if (!place.menu) return FALSE;
  return MenuTable::get().with(place.menu, [&](MenuRecord& r) {
    MenuEntry& e = r.items[static_cast<size_t>(place.index)];
    e.checked = checked;
    e.unchecked = unchecked;
  }) ? TRUE : FALSE;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  auto place = MenuTable::get().locate(menu, item, flags);
  if (!place.menu) return static_cast<UINT>(-1);
  MenuEntry e = MenuTable::get().snapshot(place.menu).at(static_cast<size_t>(place.index));
  UINT bits = (e.type & ~MF_POPUP & ~MFT_RADIOCHECK) | e.state;
  if (e.sub) {
    // A submenu item: its flags in the low byte, the submenu's item count in the high byte.
    int count = std::max(0, GetMenuItemCount(e.sub));
    // A submenu with 3 items and no other flags gives 0x310. The count is cut to 8 bits, so 256
    // items would read as 0.
    return (bits & 0xFFu) | MF_POPUP | (static_cast<UINT>(count & 0xFF) << 8);
  }
  return bits;
}

LONG GetMenuCheckMarkDimensions() { return MAKELONG(13, 13); }

HMENU GetMenu(HWND hwnd) {
  auto w = plat::wm::Lookup(hwnd);
  if (!w) return nullptr;
  auto lock = plat::wm::LockTable();
  if (w->isChild()) return nullptr;
  // For a window that is not a child the id field holds the menu handle; a child has its control
  // id there, hence NULL above.
  return reinterpret_cast<HMENU>(w->id);
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  auto w = plat::wm::Lookup(hwnd);
  if (!w) return FALSE;
  // Checked before the window table is locked, so the two locks are not held together here.
  if (menu && !IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  auto lock = plat::wm::LockTable();
  if (w->isChild()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The former menu is replaced but not destroyed; it stays the caller's.
  w->id = reinterpret_cast<UINT_PTR>(menu);
  return TRUE;
}

// The menu is built on first request and kept for the window, so later calls return the same
// handle and edits to it persist.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::lock_guard lock(g_systemMenuMutex);
  auto& menus = SystemMenus();
  // Handles of windows that died leave with the next call, so the map stays small.
  for (auto it = menus.begin(); it != menus.end();) {
    if (!IsWindow(it->first)) {
      DestroyMenu(it->second);
      it = menus.erase(it);
    } else {
      ++it;
    }
  }
  auto it = menus.find(hwnd);
  // Reverting drops the edited copy and returns NULL; the next plain call builds a fresh default
  // menu.
  if (revert) {
    if (it != menus.end()) {
      DestroyMenu(it->second);
      menus.erase(it);
    }
    return nullptr;
  }
  if (it != menus.end()) return it->second;
  HMENU m = DefaultSystemMenu();
  menus[hwnd] = m;
  return m;
}

// There is no bar to redraw, so the result tells just whether the window exists.
BOOL DrawMenuBar(HWND hwnd) { return IsWindow(hwnd); }
