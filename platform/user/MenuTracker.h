// One TrackPopupMenu call: the popup windows it shows (one per open submenu level), the
// nested loop that feeds them and the choice it ends with. Lives on the caller's stack; the
// windows point back to it only while they exist, and the loop re-checks the owner and its
// own windows after every message, so an owner torn down inside the loop ends it cleanly.
#pragma once

#include <string>
#include <vector>

#include "platform/user/MenuTable.h"

namespace plat::wm {

// Private messages of the popup windows (ChooseMenuItem / CancelMenu post them).
inline constexpr UINT kMenuChoose = WM_USER + 0x7E0;
inline constexpr UINT kMenuCancel = WM_USER + 0x7E1;

struct MenuLevel {
  HMENU menu = nullptr;
  HWND window = nullptr;
  int hot = -1;
  std::vector<MenuEntry> items;
  std::vector<RECT> rects;  // item rectangles in the window's client coordinates
};

class MenuTracker {
 public:
  MenuTracker(HWND owner, UINT flags);
  MenuTracker(const MenuTracker&) = delete;
  MenuTracker& operator=(const MenuTracker&) = delete;

  // Shows menu at x, y (screen) and runs the loop; the chosen command id, or 0.
  UINT run(HMENU menu, int x, int y);

  // What the popup windows call.
  void paint(HWND window);
  void choose(UINT id);
  void cancel() { ended_ = true; }
  void windowGone(HWND window);
  HWND owner() const { return owner_; }

  // The tracker running on the calling thread, if any.
  static MenuTracker* onThisThread();

 private:
  bool openLevel(HMENU menu, int x, int y, int parentIndex);
  void closeLevelsAbove(size_t keep);
  // Routes input of the loop; true when consumed.
  bool filter(const MSG& m);
  void mouse(UINT msg, POINT screen);
  void key(WPARAM vk);
  void mnemonic(char ch);
  void setHot(size_t level, int index);
  void activate(size_t level, int index, bool fromKeyboard);
  int levelAt(POINT screen) const;
  void publish();
  bool notify() const { return !(flags_ & TPM_NONOTIFY); }
  void sendOwner(UINT msg, WPARAM wParam, LPARAM lParam);

  HWND owner_;
  UINT flags_;
  std::vector<MenuLevel> levels_;
  bool ended_ = false;
  UINT chosen_ = 0;
  HMENU root_ = nullptr;
  MenuTracker* outer_ = nullptr;  // a tracker this one runs inside (TPM_RECURSE)
};

// Layout and painting of one level (MenuWindow.cpp).
SIZE LayoutMenuLevel(HWND owner, MenuLevel& level);
void PaintMenuLevel(HWND owner, const MenuLevel& level, HDC hdc, const RECT& client);
HWND CreateMenuWindow(HWND owner, MenuTracker* tracker, int x, int y, SIZE size);

}  // namespace plat::wm
