// The owner-drawn menu kit: a menu loaded from the resources whose items the kit draws
// itself (mode 0 flat, mode 1 with an icon column), optionally decorated with icons from a
// toolbar strip (one image per command item, in menu order, the given background colour
// transparent). The menu stays a platform menu: hosts grey or check items with the usual
// calls on m_hMenu or through the wrappers below, and TrackPopupMenu shows it.
//
// The owner window of a tracked kit menu receives WM_MEASUREITEM and WM_DRAWITEM for its
// items and hands them to OrloMenu::MeasureItem / OrloMenu::DrawItem (IsKitItem tells them
// apart from the owner's own controls); WM_MENUCHAR goes to OrloMenu::FindKeyboardShortcut.
#pragma once

#include <memory>
#include <vector>

#include "platform/Platform.h"

class OrloMenu : public CMenu {
 public:
  OrloMenu();
  ~OrloMenu() override;
  OrloMenu(const OrloMenu&) = delete;
  OrloMenu& operator=(const OrloMenu&) = delete;

  // ---- Settings shared by every kit menu ----------------------------------------------------
  static void SetMenuDrawMode(UINT mode);
  static UINT GetMenuDrawMode();
  static void SetIconSize(int width, int height);
  static SIZE GetIconSize();
  static void SetBitmapBackground(COLORREF color);
  static COLORREF GetBitmapBackground();

  // ---- Building ------------------------------------------------------------------------------
  // FALSE (the menu stays empty) when the resource does not exist.
  BOOL LoadMenu(UINT menuId);
  // Icons from a strip bitmap of icon-sized images; FALSE when it cannot be loaded or when
  // no menu is loaded.
  BOOL LoadToolbar(UINT toolbarId);
  BOOL DestroyMenu();
  BOOL IsLoaded() const { return m_hMenu != nullptr; }

  // ---- The menu ------------------------------------------------------------------------------
  // A kit wrapper of the sub-menu at pos (owned by this menu), or NULL.
  OrloMenu* GetSubMenu(int pos);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int pos) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  UINT EnableMenuItem(UINT item, UINT enable);
  UINT CheckMenuItem(UINT item, UINT check);
  CString GetItemText(UINT item, UINT flags) const;
  // The image index of a command's icon, -1 without one.
  int GetItemImage(UINT commandId) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT reserved = nullptr);

  // ---- Owner drawing ---------------------------------------------------------------------------
  // TRUE when the item data belongs to an item of a live kit menu.
  static BOOL IsKitItem(ULONG_PTR itemData);
  static BOOL IsKitMenu(HMENU menu);
  static void MeasureItem(LPMEASUREITEMSTRUCT mis);
  static void DrawItem(LPDRAWITEMSTRUCT dis);
  // The WM_MENUCHAR answer: the item whose mnemonic is nChar, as MAKELRESULT(pos, MNC_EXECUTE).
  static LRESULT FindKeyboardShortcut(UINT nChar, UINT nFlags, HMENU menu);

 private:
  struct Item;
  void Decorate(HMENU menu);
  void ForgetItems();

  std::vector<std::unique_ptr<Item>> m_items;
  std::vector<std::unique_ptr<OrloMenu>> m_subMenus;
  HIMAGELIST m_hImages = nullptr;
  bool m_bOwnsMenu = false;
};
