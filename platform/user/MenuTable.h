// The menus of the process: HMENU values mapped to their items. Every call takes the table's
// lock for its own duration only, so nothing here calls out to a window procedure.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/user/MenuApi.h"

namespace plat::wm {

struct MenuEntry {
  UINT id = 0;         // command id (0 for separators and submenus without one)
  UINT type = 0;       // MF_STRING, MF_SEPARATOR, MF_OWNERDRAW, MF_BITMAP, MFT_RADIOCHECK, breaks
  UINT state = 0;      // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_HILITE, MF_DEFAULT
  std::string text;
  HMENU sub = nullptr;  // MF_POPUP
  HBITMAP checked = nullptr;
  HBITMAP unchecked = nullptr;
  ULONG_PTR data = 0;   // owner-drawn items: the value passed as the item
  HBITMAP bitmap = nullptr;
};

struct MenuRecord {
  bool popup = true;
  std::vector<MenuEntry> items;
};

class MenuTable {
 public:
  static MenuTable& get();

  HMENU create(bool popup);
  // Destroys menu and its submenus; false when it is not a menu.
  bool destroy(HMENU menu);
  bool exists(HMENU menu);

  // Runs fn on the menu's record under the lock; false (ERROR_INVALID_MENU_HANDLE) when none.
  bool with(HMENU menu, const std::function<void(MenuRecord&)>& fn);

  // Where an item is: the menu holding it and its position there. By command the search goes
  // into submenus, depth first, as the platform's does.
  struct Place {
    HMENU menu = nullptr;
    int index = -1;
  };
  Place locate(HMENU menu, UINT item, UINT flags);

  // A copy of the items, for code that calls out while it works on them.
  std::vector<MenuEntry> snapshot(HMENU menu);

 private:
  Place locateLocked(HMENU menu, UINT item, bool byPosition, int depth);
  void destroyLocked(HMENU menu, int depth);

  std::mutex mutex_;
  std::unordered_map<HMENU, MenuRecord> menus_;
  ULONG_PTR next_ = 0;
};

}  // namespace plat::wm
