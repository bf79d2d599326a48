// A menu owned by the framework object: built from a resource or by hand, edited, and shown
// with TrackPopupMenu. The object destroys the menu it holds when it goes (as the framework
// does); FromHandle gives a temporary object that never destroys what it wraps.
#pragma once

#include "platform/mfc/CObject.h"
#include "platform/user/User.h"

class CBitmap;
class CString;
class CWnd;

class CMenu : public CObject {
 public:
  CMenu() = default;
  ~CMenu() override;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }  // NOLINT(google-explicit-constructor)
  HMENU GetSafeHmenu() const { return m_hMenu; }
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  // The object attached to hMenu, or NULL.
  static CMenu* FromHandlePermanent(HMENU hMenu);
  // The attached object, else a temporary one of the calling thread (kept until the thread
  // ends or DeleteTempMap); NULL for a NULL handle.
  static CMenu* FromHandle(HMENU hMenu);
  static void DeleteTempMap();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenu(LPCSTR lpszResourceName);
  BOOL DestroyMenu();

  CMenu* GetSubMenu(int nPos) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int nPos) const;
  int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  UINT GetMenuState(UINT nID, UINT nFlags) const;

  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
  BOOL DeleteMenu(UINT nPosition, UINT nFlags);
  BOOL RemoveMenu(UINT nPosition, UINT nFlags);
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
  BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, const CBitmap* pBmpUnchecked,
                          const CBitmap* pBmpChecked);
  BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP hUnchecked, HBITMAP hChecked);

  // With TPM_RETURNCMD the chosen command id (0 for none); else nonzero on success, the
  // command reaching pWnd as WM_COMMAND.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
  BOOL TrackPopupMenuEx(UINT nFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);
};
