/*
 * Wraps menu handles and keeps track of which object stands for which handle. Attach enters an
 * owning object in a map shared by all threads under a mutex, and Detach takes it out. FromHandle
 * looks there first and otherwise makes a non-owning wrapper in a map private to the thread.
 * Editing and display calls pass the held handle straight to the Win32 menu functions, and CWnd's
 * menu accessors are defined here because they use the same lookup.
 */
#include "platform/mfc/CMenu.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/afxcore/CString.h"
#include "platform/mfc/CWnd.h"
#if defined(SKYLET_MFC_HAS_MFCGDI)
#include "platform/mfcgdi/CBitmap.h"
#endif

namespace {
std::mutex g_menuMutex;
// A function-local static is built on first use, so a CMenu created during static initialisation
// elsewhere still finds a working map.
std::unordered_map<HMENU, CMenu*>& MenuMap() {
  static std::unordered_map<HMENU, CMenu*> map;
  return map;
}

// Temporary wrappers: they hold the handle without owning it, so they detach before going.
struct TempMenus {
  std::unordered_map<HMENU, std::unique_ptr<CMenu>> map;
  // The handles are cleared first because deleting a CMenu destroys the menu it holds; with a NULL
  // handle the destructor does nothing.
  void clear() {
    for (auto& [h, m] : map) m->m_hMenu = nullptr;
    map.clear();
  }
  ~TempMenus() { clear(); }
};
thread_local TempMenus t_temps;

// A NULL bitmap gives a NULL handle, as does a build without the GDI classes.
HBITMAP BitmapOf(const CBitmap* bitmap) {
#if defined(SKYLET_MFC_HAS_MFCGDI)
  return bitmap ? static_cast<HBITMAP>(*bitmap) : nullptr;
#else
  (void)bitmap;
  return nullptr;
#endif
}
}  // namespace

// Destroys the menu still held. Call Detach first if the menu must outlive the object.
CMenu::~CMenu() { DestroyMenu(); }

// Fails for a NULL handle, for an object that already holds a menu, and for a handle another
// object owns. The one-owner rule keeps two destructors from destroying the same menu.
BOOL CMenu::Attach(HMENU hMenu) {
  if (hMenu == nullptr || m_hMenu != nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(g_menuMutex);
  if (!MenuMap().emplace(hMenu, this).second) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

// Gives the handle to the caller, who then has to destroy it.
HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h != nullptr) {
    std::lock_guard<std::mutex> lock(g_menuMutex);
    auto it = MenuMap().find(h);
    // A temporary wrapper can hold a handle registered to another object, so the entry goes only
    // if it names this one.
    if (it != MenuMap().end() && it->second == this) MenuMap().erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
  std::lock_guard<std::mutex> lock(g_menuMutex);
  auto it = MenuMap().find(hMenu);
  return it == MenuMap().end() ? nullptr : it->second;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  if (hMenu == nullptr) return nullptr;
  if (CMenu* permanent = FromHandlePermanent(hMenu)) return permanent;
  auto& slot = t_temps.map[hMenu];
  if (!slot) {
    slot = std::make_unique<CMenu>();
    slot->m_hMenu = hMenu;  // not in the permanent map: temporaries are per thread
  }
  return slot.get();
}

void CMenu::DeleteTempMap() { t_temps.clear(); }

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
  // Checked before loading, so no menu is created that this object could not take.
  if (m_hMenu != nullptr) return FALSE;
  HMENU h = ::LoadMenuA(nullptr, lpszResourceName);
  if (!h) return FALSE;
  // No object owns the loaded menu if attaching fails, so it is destroyed here.
  if (!Attach(h)) {
    ::DestroyMenu(h);
    return FALSE;
  }
  return TRUE;
}

BOOL CMenu::DestroyMenu() {
  if (m_hMenu == nullptr) return FALSE;
  // Detach clears the member and the registration before the handle dies, so the later calls use
  // this local copy.
  HMENU h = Detach();
  // A temporary wrapper of this handle would now name a dead menu; drop it.
  t_temps.map.erase(h);
  return ::DestroyMenu(h);
}

// The result is NULL if the item opens no submenu. A temporary wrapper may be returned, so do not
// keep the pointer past DeleteTempMap.
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const {
  return ::GetMenuStringA(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The first call, without a buffer, only measures. "Open" gives 4, so 5 bytes are allocated for
  // the text and its NUL, and the second call copies 4. A missing item gives 0 and an empty
  // string.
  int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
  std::string buffer(static_cast<size_t>(n) + 1, '\0');
  n = ::GetMenuStringA(m_hMenu, nIDItem, buffer.data(), n + 1, nFlags);
  buffer.resize(static_cast<size_t>(n));
  rString = buffer.c_str();
  return n;
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::InsertMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
  return ::ModifyMenuA(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
// Also destroys a submenu the item opens, whereas RemoveMenu only unhooks it and leaves its handle
// valid.
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
// Returns the previous state, or -1 cast to UINT if there is no such item.
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
  return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
// The menu does not take over the bitmaps, so they must live as long as it uses them.
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                               const CBitmap* pBmpChecked) {
  return SetMenuItemBitmaps(nPosition, nFlags, BitmapOf(pBmpUnchecked), BitmapOf(pBmpChecked));
}
BOOL CMenu::SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP hUnchecked, HBITMAP hChecked) {
  return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, hUnchecked, hChecked);
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
BOOL CMenu::TrackPopupMenuEx(UINT nFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
  return ::TrackPopupMenuEx(m_hMenu, nFlags, x, y, pWnd ? pWnd->m_hWnd : nullptr, lptpm);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
// A NULL pMenu removes the window's menu. The replaced menu is not destroyed.
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
