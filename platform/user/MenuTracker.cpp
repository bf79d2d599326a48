/*
 * Runs popup menus in a nested message loop on the calling thread. TrackPopupMenuEx puts a tracker
 * on the stack, and run() opens the root level and passes messages through filter() to the mouse
 * and key handlers until ended_ is set. Open menus form a stack in levels_, root first, and
 * chosen_ carries the picked id out of the loop. Functions callable from other threads read a
 * published list under its mutex and act by posting to the root menu's window, without touching
 * the tracker itself.
 */
#include "platform/user/MenuTracker.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace plat::wm {

namespace {

// What other threads may ask about the open menus: guarded, published by their trackers.
struct Published {
  // Serves as the key by which publish() finds its own entry; readers on other threads don't
  // follow the pointer, since the tracker lives on its thread's stack.
  MenuTracker* tracker;
  DWORD threadId;
  HWND top;
  HMENU root;
  HMENU innermost;
};
// The functions at the end of the file copy what they need and release this mutex before they call
// the menu table or post a message.
std::mutex g_publishedMutex;
std::vector<Published>& PublishedMenus() {
  static std::vector<Published> list;
  return list;
}

// The innermost tracker running on this thread. run() saves the previous one in outer_ and
// restores it at the end, so nested menus unwind in order.
thread_local MenuTracker* t_current = nullptr;

bool Selectable(const MenuEntry& e) {
  return !(e.type & MF_SEPARATOR) && !(e.state & (MF_GRAYED | MF_DISABLED));
}

// The letter after a single '&' in an item's text, lower-cased; 0 when none.
char MnemonicOf(const std::string& text) {
  // Stops one short of the end, so text[i + 1] exists and a trailing '&' is ignored.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // A doubled '&' is a literal one and is skipped as a pair: "A&&B &Cut" yields 'c'.
      ++i;
      continue;
    }
    // The cast to unsigned char is needed because tolower is undefined for negative values.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

}  // namespace

MenuTracker::MenuTracker(HWND owner, UINT flags) : owner_(owner), flags_(flags) {}

MenuTracker* MenuTracker::onThisThread() { return t_current; }

// The owner may be destroyed by its own handler between two notifications, so it is checked before
// each send.
void MenuTracker::sendOwner(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (IsWindow(owner_)) SendMessageA(owner_, msg, wParam, lParam);
}

// Removes this tracker's entry and adds it again at the back, so there is at most one per tracker
// and the last entry is the latest published. Once ended_ is set or no level is open, it just
// removes.
void MenuTracker::publish() {
  std::lock_guard lock(g_publishedMutex);
  auto& list = PublishedMenus();
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Published& p) { return p.tracker == this; }),
             list.end());
  if (!ended_ && !levels_.empty()) {
    list.push_back({this, CurrentTid(), levels_.front().window, root_, levels_.back().menu});
  }
}

// Opens the root menu and loops until a choice, a cancel, WM_QUIT or the loss of the owner or root
// window. Returns the chosen id, or 0 for none.
UINT MenuTracker::run(HMENU menu, int x, int y) {
  root_ = menu;
  outer_ = t_current;
  t_current = this;
  if (notify()) {
    sendOwner(WM_ENTERMENULOOP, TRUE, 0);
    sendOwner(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
  }
  bool quit = false;
  int quitCode = 0;
  // The notifications above ran the owner's code, which may have destroyed the window or the menu,
  // so both are checked again.
  if (IsWindow(owner_) && IsMenu(menu) && openLevel(menu, x, y, -1)) {
    // With the capture on the root window, mouse messages from outside the menu arrive here too,
    // which lets mouse() see a press there and close it.
    SetCapture(levels_.front().window);
    publish();
    while (!ended_) {
      if (!IsWindow(owner_) || levels_.empty() || !IsWindow(levels_.front().window)) break;
      MSG m;
      if (!GetMessageA(&m, nullptr, 0, 0)) {
        quit = true;
        quitCode = static_cast<int>(m.wParam);
        break;
      }
      if (filter(m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
  // Set before the cleanup so that publish() withdraws the entry and windowGone() posts no wake-up
  // for windows closed below.
  ended_ = true;
  publish();
  HWND top = levels_.empty() ? nullptr : levels_.front().window;
  // Releases the capture if it is still ours; another window may have taken it meanwhile.
  if (top && GetCapture() == top) ReleaseCapture();
  closeLevelsAbove(0);
  if (notify()) {
    // Flags 0xFFFF with a null menu is the platform's signal that the menu has closed.
    sendOwner(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    sendOwner(WM_UNINITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    sendOwner(WM_EXITMENULOOP, TRUE, 0);
  }
  t_current = outer_;
  // The loop that sees WM_QUIT ends and hands it on, so the outer loops end too.
  if (quit) PostQuitMessage(quitCode);
  // A quit discards the choice, so no command is posted while the thread is shutting down.
  return quit ? 0 : chosen_;
}

// Opens one menu window and pushes its level. parentIndex is the item it opens from, or -1 for the
// root. On false levels_ has gained no level.
bool MenuTracker::openLevel(HMENU menu, int x, int y, int parentIndex) {
  // For the root, run() has already sent this message.
  if (parentIndex >= 0 && notify()) {
    sendOwner(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(parentIndex, FALSE));
  }
  if (ended_ || !IsWindow(owner_)) return false;
  MenuLevel level;
  level.menu = menu;
  // Taken after WM_INITMENUPOPUP so that changes the owner makes in its handler are shown. The
  // level then works on this copy, whatever happens to the table.
  level.items = MenuTable::get().snapshot(menu);
  SIZE size = LayoutMenuLevel(owner_, level);
  if (ended_ || !IsWindow(owner_)) return false;
  // Kept on the screen: a menu that would run off the right or bottom edge opens the other way.
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  // The alignment flags apply to the root's given point; a submenu's point comes from its parent
  // item.
  if (parentIndex < 0) {
    if (flags_ & TPM_RIGHTALIGN) x -= size.cx;
    if (flags_ & TPM_CENTERALIGN) x -= size.cx / 2;
    if (flags_ & TPM_BOTTOMALIGN) y -= size.cy;
    if (flags_ & TPM_VCENTERALIGN) y -= size.cy / 2;
  }
  // The menu at the pointer flips to the point's other side (a tray menu opened at the bottom
  // right corner stands above and left of the icon, not over it); only when that side has no
  // room either is it pushed back onto the screen. A submenu that has no room right of its menu
  // opens left of it, and moves up.
  if (x + size.cx > screenW) {
    // On a screen 1000 wide, a root 200 wide at x = 900 flips to 700; a submenu whose parent
    // starts at 850 goes to 650.
    int flipped = x - size.cx;
    if (parentIndex >= 0 && !levels_.empty()) {
      RECT parent{};
      GetWindowRect(levels_.back().window, &parent);
      flipped = parent.left - size.cx;
    }
    // If the flipped side has no room, the right edge is aligned with the screen's: screen 300,
    // width 200, x = 150 flips to -50 and so ends at 100.
    x = flipped >= 0 ? flipped : std::max(0, screenW - size.cx);
  }
  if (y + size.cy > screenH) {
    // On a screen 600 high, a menu 200 high at y = 500 goes to 300 as a root but to 400 as a
    // submenu.
    y = parentIndex < 0 && y - size.cy >= 0 ? y - size.cy : std::max(0, screenH - size.cy);
  }
  // The alignment flags can have moved the point off the left or top edge.
  x = std::max(0, x);
  y = std::max(0, y);
  level.window = CreateMenuWindow(owner_, this, x, y, size);
  if (!level.window) return false;
  // Pushed before the window is shown, because paint() finds what to draw by looking the window up
  // in levels_.
  levels_.push_back(std::move(level));
  ShowWindow(levels_.back().window, SW_SHOWNOACTIVATE);
  publish();
  return true;
}

// keep is a count: 1 leaves just the root, 0 closes everything.
void MenuTracker::closeLevelsAbove(size_t keep) {
  while (levels_.size() > keep) {
    HWND w = levels_.back().window;
    // The level is removed before its window is destroyed, so code that runs during DestroyWindow
    // no longer finds it.
    levels_.pop_back();
    if (IsWindow(w)) DestroyWindow(w);
  }
  publish();
}

// Clears the handle but keeps the level, so the indexes of the others hold. When it is the root's
// window, run() sees the null handle and leaves its loop.
void MenuTracker::windowGone(HWND window) {
  for (auto& level : levels_) {
    if (level.window == window) level.window = nullptr;
  }
  // A popup that went with its owner leaves the loop blocked in GetMessage; wake it.
  if (!ended_) PostThreadMessageA(CurrentTid(), WM_NULL, 0, 0);
}

int MenuTracker::levelAt(POINT screen) const {
  // Goes from the innermost level outwards, so where a submenu overlaps its parent the submenu
  // gets the point.
  for (size_t i = levels_.size(); i-- > 0;) {
    RECT r;
    if (levels_[i].window && GetWindowRect(levels_[i].window, &r) && PtInRect(&r, screen)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Returns true for input the menu consumes, which run() then doesn't dispatch; the rest, such as
// paint and timers, goes on to its window.
bool MenuTracker::filter(const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: key(m.wParam); return true;
    case WM_CHAR:
    case WM_SYSCHAR: mnemonic(static_cast<char>(m.wParam)); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
      // These macros keep the sign, which matters under capture: a point left of or above the
      // window has negative client coordinates.
      POINT pt{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
      if (m.hwnd) ClientToScreen(m.hwnd, &pt);
      mouse(m.message, pt);
      return true;
    }
    default: return false;
  }
}

void MenuTracker::mouse(UINT msg, POINT screen) {
  int li = levelAt(screen);
  if (li < 0) {
    // A press outside every level closes the menu; the press itself goes nowhere.
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
        msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK) {
      ended_ = true;
    }
    return;
  }
  auto level = static_cast<size_t>(li);
  POINT pt = screen;
  ScreenToClient(levels_[level].window, &pt);
  int index = -1;
  for (size_t i = 0; i < levels_[level].rects.size(); ++i) {
    if (PtInRect(&levels_[level].rects[i], pt)) index = static_cast<int>(i);
  }
  // A press acts like a move and just highlights; the choice is made on release, so one can press,
  // drag to an item and let go. Over a border the highlight and open submenus stay.
  if (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) {
    if (index >= 0) {
      setHot(level, index);
      if (index >= 0 && levels_[level].items[static_cast<size_t>(index)].sub) {
        activate(level, index, false);
      } else {
        // Moving to a plain item closes a submenu opened from a neighbour.
        closeLevelsAbove(level + 1);
      }
    }
    return;
  }
  // The right button chooses just when the caller asked for it with TPM_RIGHTBUTTON; otherwise its
  // release is swallowed.
  bool selects = msg == WM_LBUTTONUP || (msg == WM_RBUTTONUP && (flags_ & TPM_RIGHTBUTTON));
  if (selects && index >= 0) activate(level, index, false);
}

void MenuTracker::setHot(size_t level, int index) {
  MenuLevel& l = levels_[level];
  // Mouse moves within one item stop here, sparing a repaint and a repeated WM_MENUSELECT.
  if (l.hot == index) return;
  l.hot = index;
  InvalidateRect(l.window, nullptr, FALSE);
  if (index >= 0 && notify()) {
    const MenuEntry& e = l.items[static_cast<size_t>(index)];
    UINT itemFlags = (e.type | e.state | (e.sub ? MF_POPUP : 0) | MF_HILITE) & 0xFFFFu;
    // WM_MENUSELECT names a submenu item by its position and a command by its id; MF_POPUP in the
    // flags tells the owner which it is.
    UINT idOrIndex = e.sub ? static_cast<UINT>(index) : e.id;
    sendOwner(WM_MENUSELECT, MAKEWPARAM(idOrIndex, itemFlags), reinterpret_cast<LPARAM>(l.menu));
  }
}

void MenuTracker::activate(size_t level, int index, bool fromKeyboard) {
  // A copy, not a reference: openLevel() pushes onto levels_, which may move the levels in memory.
  const MenuEntry e = levels_[level].items[static_cast<size_t>(index)];
  if (!Selectable(e)) return;
  if (e.sub) {
    // Without this, each mouse move over the parent item would close and reopen its submenu.
    if (levels_.size() > level + 1 && levels_[level + 1].menu == e.sub) return;  // already open
    closeLevelsAbove(level + 1);
    RECT item = levels_[level].rects[static_cast<size_t>(index)];
    POINT at{item.right, item.top - 3};
    ClientToScreen(levels_[level].window, &at);
    if (openLevel(e.sub, at.x, at.y, index) && fromKeyboard) {
      // Opening from the keyboard highlights the first item that can be chosen.
      MenuLevel& inner = levels_.back();
      for (size_t i = 0; i < inner.items.size(); ++i) {
        if (!(inner.items[i].type & MF_SEPARATOR)) {
          setHot(levels_.size() - 1, static_cast<int>(i));
          break;
        }
      }
    }
    return;
  }
  // Just records the choice; run() notices ended_, closes the windows and returns the id.
  chosen_ = e.id;
  ended_ = true;
}

// Keys act on the innermost open level.
void MenuTracker::key(WPARAM vk) {
  if (levels_.empty()) return;
  size_t level = levels_.size() - 1;
  MenuLevel& l = levels_[level];
  const int n = static_cast<int>(l.items.size());
  switch (vk) {
    case VK_DOWN:
    case VK_UP: {
      if (n == 0) return;
      int step = vk == VK_DOWN ? 1 : -1;
      int i = l.hot;
      // At most n steps, so a menu made of separators alone doesn't loop forever.
      for (int tries = 0; tries < n; ++tries) {
        // With nothing highlighted, Down starts at the first item and Up at the last. Otherwise it
        // wraps: with n = 5, Down from 4 gives 10 % 5 = 0 and Up from 0 gives 4.
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!(l.items[static_cast<size_t>(i)].type & MF_SEPARATOR)) break;
      }
      setHot(level, i);
      return;
    }
    case VK_RIGHT:
      if (l.hot >= 0 && l.items[static_cast<size_t>(l.hot)].sub) activate(level, l.hot, true);
      return;
    case VK_LEFT:
      // level is the index of the innermost menu, so keeping that many closes exactly that one;
      // the root stays open.
      if (level > 0) closeLevelsAbove(level);
      return;
    case VK_RETURN:
      if (l.hot >= 0) activate(level, l.hot, true);
      return;
    case VK_ESCAPE:
      if (level > 0) {
        closeLevelsAbove(level);
      } else {
        ended_ = true;
      }
      return;
    default: return;
  }
}

void MenuTracker::mnemonic(char ch) {
  if (levels_.empty()) return;
  size_t level = levels_.size() - 1;
  const MenuLevel& l = levels_[level];
  char want = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  int match = -1;
  int matches = 0;
  for (size_t i = 0; i < l.items.size(); ++i) {
    if (MnemonicOf(l.items[i].text) == want) {
      if (match < 0) match = static_cast<int>(i);
      ++matches;
    }
  }
  if (match < 0) return;
  setHot(level, match);
  // A letter that names one item picks it; several items with it are walked instead.
  if (matches == 1) activate(level, match, true);
}

// Ends the loop with the item of this id if it is a command that can be chosen; otherwise the menu
// stays open.
void MenuTracker::choose(UINT id) {
  for (size_t level = 0; level < levels_.size(); ++level) {
    for (const MenuEntry& e : levels_[level].items) {
      if (!e.sub && e.id == id && Selectable(e)) {
        chosen_ = id;
        ended_ = true;
        return;
      }
    }
  }
  // Items of submenus that are not open yet are chosen straight from the menu table.
  auto place = MenuTable::get().locate(root_, id, MF_BYCOMMAND);
  if (!place.menu) return;
  auto items = MenuTable::get().snapshot(place.menu);
  // The table's lock is released between locate and snapshot, so the index may be out of date and
  // is checked first.
  if (static_cast<size_t>(place.index) < items.size() && Selectable(items[static_cast<size_t>(place.index)]) &&
      !items[static_cast<size_t>(place.index)].sub) {
    chosen_ = id;
    ended_ = true;
  }
}

void MenuTracker::paint(HWND window) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(window, &ps);
  for (const MenuLevel& l : levels_) {
    if (l.window != window) continue;
    RECT client;
    GetClientRect(window, &client);
    if (hdc) PaintMenuLevel(owner_, l, hdc, client);
  }
  // Called even when no level matched or there is no device context: BeginPaint and EndPaint clear
  // the update region, without which WM_PAINT would keep coming.
  EndPaint(window, &ps);
}

}  // namespace plat::wm

using plat::wm::MenuTracker;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
  if (!IsMenu(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A second menu on the same thread needs TPM_RECURSE; its tracker then runs inside the first
  // one's loop.
  if (MenuTracker::onThisThread() && !(flags & TPM_RECURSE)) {
    SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
    return FALSE;
  }
  MenuTracker tracker(owner, flags);
  UINT chosen = tracker.run(menu, x, y);
  // Here 0 means that nothing was chosen, and no WM_COMMAND is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && IsWindow(owner) && !(flags & TPM_NONOTIFY)) {
    // Posted, not sent, so the owner handles the command from its message queue, after the menu's
    // windows have closed.
    PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  }
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

// Ends the innermost menu of the calling thread; FALSE when it has none.
BOOL EndMenu() {
  MenuTracker* t = MenuTracker::onThisThread();
  if (!t) return FALSE;
  t->cancel();
  // The empty message wakes a loop waiting in GetMessage, so it tests its end condition again.
  PostThreadMessageA(plat::wm::CurrentTid(), WM_NULL, 0, 0);
  return TRUE;
}

namespace plat {

HWND ActivePopupMenu() {
  std::lock_guard lock(wm::g_publishedMutex);
  auto& list = wm::PublishedMenus();
  return list.empty() ? nullptr : list.back().top;
}

HMENU ActivePopupMenuHandle() {
  std::lock_guard lock(wm::g_publishedMutex);
  auto& list = wm::PublishedMenus();
  return list.empty() ? nullptr : list.back().innermost;
}

// Checks the id against the menu table at once so that a bad one returns FALSE. TRUE means the
// request was posted, not that the choice has been made.
BOOL ChooseMenuItem(UINT id) {
  HWND top = nullptr;
  HMENU root = nullptr;
  {
    std::lock_guard lock(wm::g_publishedMutex);
    auto& list = wm::PublishedMenus();
    if (list.empty()) return FALSE;
    top = list.back().top;
    root = list.back().root;
  }
  auto place = wm::MenuTable::get().locate(root, id, MF_BYCOMMAND);
  if (!place.menu) return FALSE;
  auto items = wm::MenuTable::get().snapshot(place.menu);
  if (static_cast<size_t>(place.index) >= items.size()) return FALSE;
  const wm::MenuEntry& e = items[static_cast<size_t>(place.index)];
  if (e.sub || !wm::Selectable(e)) return FALSE;
  return PostMessageA(top, wm::kMenuChoose, id, 0);
}

BOOL CancelMenu() {
  HWND top = nullptr;
  {
    std::lock_guard lock(wm::g_publishedMutex);
    auto& list = wm::PublishedMenus();
    if (list.empty()) return FALSE;
    top = list.back().top;
  }
  return PostMessageA(top, wm::kMenuCancel, 0, 0);
}

}  // namespace plat
