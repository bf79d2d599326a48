#include "platform/user/MenuTable.h"

#include "platform/kernel/KernelObject.h"

namespace plat::wm {

namespace {
// Submenus nest a few levels in practice; a cycle built by hand must not recurse forever.
constexpr int kMaxDepth = 16;
// Menu handles live in a range of their own, so a stale window or GDI handle never names one.
constexpr ULONG_PTR kFirstMenu = 0x00D00000;
}  // namespace

MenuTable& MenuTable::get() {
  static MenuTable table;
  return table;
}

HMENU MenuTable::create(bool popup) {
  std::lock_guard lock(mutex_);
  HMENU h = reinterpret_cast<HMENU>(kFirstMenu + 4 * ++next_);
  menus_[h].popup = popup;
  return h;
}

bool MenuTable::exists(HMENU menu) {
  std::lock_guard lock(mutex_);
  return menus_.count(menu) != 0;
}

bool MenuTable::destroy(HMENU menu) {
  std::lock_guard lock(mutex_);
  if (!menus_.count(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  destroyLocked(menu, 0);
  return true;
}

void MenuTable::destroyLocked(HMENU menu, int depth) {
  auto it = menus_.find(menu);
  if (it == menus_.end() || depth > kMaxDepth) return;
  std::vector<HMENU> subs;
  for (const MenuEntry& e : it->second.items) {
    if (e.sub) subs.push_back(e.sub);
  }
  menus_.erase(it);
  for (HMENU s : subs) destroyLocked(s, depth + 1);
}

bool MenuTable::with(HMENU menu, const std::function<void(MenuRecord&)>& fn) {
  std::lock_guard lock(mutex_);
  auto it = menus_.find(menu);
  if (it == menus_.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  fn(it->second);
  return true;
}

MenuTable::Place MenuTable::locate(HMENU menu, UINT item, UINT flags) {
  std::lock_guard lock(mutex_);
  if (!menus_.count(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return {};
  }
  return locateLocked(menu, item, (flags & MF_BYPOSITION) != 0, 0);
}

MenuTable::Place MenuTable::locateLocked(HMENU menu, UINT item, bool byPosition, int depth) {
  auto it = menus_.find(menu);
  if (it == menus_.end() || depth > kMaxDepth) return {};
  auto& items = it->second.items;
  if (byPosition) {
    if (item < items.size()) return {menu, static_cast<int>(item)};
    return {};
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuEntry& e = items[i];
    if (e.sub) {
      Place inner = locateLocked(e.sub, item, false, depth + 1);
      if (inner.menu) return inner;
      // A submenu entry answers to its own id only when nothing inside matched.
      if (e.id == item && item != 0) return {menu, static_cast<int>(i)};
    } else if (e.id == item && !(e.type & MF_SEPARATOR)) {
      return {menu, static_cast<int>(i)};
    }
  }
  return {};
}

std::vector<MenuEntry> MenuTable::snapshot(HMENU menu) {
  std::lock_guard lock(mutex_);
  auto it = menus_.find(menu);
  return it == menus_.end() ? std::vector<MenuEntry>{} : it->second.items;
}

}  // namespace plat::wm
