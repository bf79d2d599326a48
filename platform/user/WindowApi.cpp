// Creation and destruction: CreateWindowEx, DestroyWindow, IsWindow.
#include <algorithm>

#include "platform/gdi/WinGdi.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/ClassRegistry.h"
#include "platform/user/CreationRefusal.h"
#include "platform/user/DialogInfo.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"

namespace plat {

namespace {
// Per thread, so a hook sees only windows created on the thread that set it.
thread_local CreateHook t_createHook;
}

// Returns the previous hook so that the caller can put it back; an empty hook turns hooking off.
CreateHook SetThreadCreateHook(CreateHook hook) {
  CreateHook old = std::move(t_createHook);
  t_createHook = std::move(hook);
  return old;
}

}  // namespace plat

namespace plat::wm {

namespace {

int g_cascade = 0;

// Links w into its parent's z-order: children go to the bottom (so creation order is the tab
// order of a dialog), top-level windows to the top of their band (topmost or not).
void Link(const std::shared_ptr<Window>& w, Window* parent) {
  w->parent = parent;
  auto& list = parent->children;
  if (!parent->isDesktop) {
    list.push_back(w);
    return;
  }
  auto pos = list.begin();
  if (!(w->exStyle & WS_EX_TOPMOST)) {
    while (pos != list.end() && ((*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
  }
  list.insert(pos, w);
}

// The caller holds the table lock and a shared_ptr to w, since erasing the list entry may drop the
// last other reference.
void Unlink(Window& w) {
  if (!w.parent) return;
  auto& list = w.parent->children;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const std::shared_ptr<Window>& c) { return c.get() == &w; }),
             list.end());
  w.parent = nullptr;
}

// Returns a copy, so handlers can add or destroy children during the walk and no lock is held
// while they run.
std::vector<std::shared_ptr<Window>> ChildrenOf(Window& w) {
  auto lock = LockTable();
  return w.children;
}

// Parent first: when a window gets WM_DESTROY, its children still exist and can be read.
void SendDestroy(const std::shared_ptr<Window>& w) {
  Send(w, WM_DESTROY, 0, 0);
  for (auto& child : ChildrenOf(*w)) {
    if (!child->destroyed) SendDestroy(child);
  }
}

// Children first, the opposite of SendDestroy, so a window's WM_NCDESTROY comes after those of its
// children.
void Free(const std::shared_ptr<Window>& w) {
  for (auto& child : ChildrenOf(*w)) {
    if (!child->destroyed) Free(child);
  }
  Send(w, WM_NCDESTROY, 0, 0);
  bool topLevel;
  HFONT dialogFont = nullptr;
  {
    auto lock = LockTable();
    // Read now because Unlink clears the parent below.
    topLevel = w->parent && w->parent->isDesktop;
    // The font the dialog manager made from the template goes with its dialog, as on the
    // platform; a program that opens and closes dialogs for days would pile them up otherwise.
    if (w->dialog) std::swap(dialogFont, w->dialog->font);
  }
  if (dialogFont) DeleteObject(dialogFont);
  // Timers and queued messages go before the handle leaves the table, so none is delivered to a
  // dead handle.
  if (w->queue) {
    w->queue->killTimersOf(w->hwnd);
    w->queue->purgeWindow(w->hwnd);
  }
  ForgetWindowInput(*w);
  {
    // Unlinking, marking and erasing happen under one lock, so other threads see the window either
    // whole or gone.
    auto lock = LockTable();
    Unlink(*w);
    w->destroyed = true;
    w->style &= ~WS_VISIBLE;
    w->children.clear();
    if (w->cls) --w->cls->windowCount;
    WindowTable::get().erase(w->hwnd);
  }
  if (Display* d = CurrentDisplay()) d->windowDestroyed(w->hwnd);
  if (topLevel) TopLevelWindowsChanged();
}

}  // namespace

void DestroyThreadWindows(DWORD threadId) {
  // Handles are collected first because destroying changes the desktop's list. Each is checked
  // again, since an owned window may already have gone with its owner.
  std::vector<HWND> victims;
  {
    auto lock = LockTable();
    for (auto& w : WindowTable::get().desktop().children) {
      if (w->threadId == threadId) victims.push_back(w->hwnd);
    }
  }
  for (HWND h : victims) {
    if (IsWindow(h)) DestroyWindow(h);
  }
}

}  // namespace plat::wm

using namespace plat::wm;

// Resolves class and parent, settles the styles and default geometry, links a hidden window, then
// sends the creation messages and shows it last. A handler may destroy the window at any of these
// steps, hence the repeated IsWindow checks.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menuOrId,
                     HINSTANCE instance, LPVOID param) {
  EnsureBuiltInClasses();
  auto cls = ClassRegistry::get().find(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  if (plat::WindowCreationRefused({cls->name, parent, reinterpret_cast<UINT_PTR>(menuOrId)})) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::shared_ptr<Window> parentWindow;
  HWND owner = nullptr;
  if (style & WS_CHILD) {
    if (!parent || parent == HWND_MESSAGE) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    parentWindow = Lookup(parent);
    if (!parentWindow) return nullptr;
  } else if (parent && parent != HWND_MESSAGE) {
    auto o = Lookup(parent);
    if (!o) return nullptr;
    auto lock = LockTable();
    // If the caller names a button in a dialog, the dialog's top-level window becomes the owner.
    owner = o->isDesktop ? nullptr : o->topLevel()->hwnd;  // owners are top-level windows
  }
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;  // overlapped windows have one
  if (!(style & WS_CHILD)) style |= WS_CLIPSIBLINGS;
  const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  WindowTable& table = WindowTable::get();
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      // Replaces y as well. The counter steps through eight positions: 0 gives 26, 7 gives 208,
      // and 8 starts again at 26.
      x = y = 26 * (1 + g_cascade++ % 8);
    } else {
      x = y = 0;
    }
  }
  // Height follows width here, whatever was passed for it. An overlapped window on a 1024 by 768
  // screen becomes 768 by 576.
  if (width == CW_USEDEFAULT) {
    width = overlapped ? table.screenWidth() * 3 / 4 : 0;
    height = overlapped ? table.screenHeight() * 3 / 4 : 0;
  }
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto queue = ThreadQueue::current();
  auto w = std::make_shared<Window>();
  w->hwnd = table.allocate();
  w->cls = cls;
  // Visibility waits for ShowWindow at the end, so the window has handled WM_CREATE and WM_SIZE
  // before it appears.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->rect = RECT{x, y, x + width, y + height};
  w->owner = owner;
  w->id = reinterpret_cast<UINT_PTR>(menuOrId);
  w->proc = cls->proc;
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->threadId = queue->threadId();
  w->queue = queue;
  {
    // The window must be in the table before the first message, because handlers already use its
    // handle.
    auto lock = LockTable();
    Link(w, parentWindow ? parentWindow.get() : &table.desktop());
    ++cls->windowCount;
    table.insert(w);
  }
  HWND hwnd = w->hwnd;
  CREATESTRUCTA cs{param,  instance,  menuOrId, parent, height,    width,
                   y,      x,         static_cast<LONG>(style), windowName, className, exStyle};
  // Runs before WM_NCCREATE, so a hook that replaces the window procedure sees every creation
  // message.
  if (plat::t_createHook) plat::t_createHook(hwnd, &cs);
  if (!Send(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // A refused WM_NCCREATE frees the window without WM_DESTROY; a -1 from WM_CREATE goes through
    // DestroyWindow and sends both.
    if (IsWindow(hwnd)) Free(w);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (Send(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!IsWindow(hwnd)) return nullptr;
  w->created = true;
  RECT client;
  POINT origin;
  {
    auto lock = LockTable();
    client = w->clientRect();
    RECT in = w->clientInsets();
    origin = POINT{w->rect.left + in.left, w->rect.top + in.top};
  }
  Send(w, WM_SIZE, SIZE_RESTORED,
       MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  Send(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
  if (parentWindow && !(exStyle & WS_EX_NOPARENTNOTIFY)) {
    Send(parentWindow, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
         reinterpret_cast<LPARAM>(hwnd));
  }
  if (!IsWindow(hwnd)) return nullptr;
  if (plat::Display* d = CurrentDisplay()) d->windowCreated(hwnd);
  if (!parentWindow) TopLevelWindowsChanged();
  if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

BOOL IsWindow(HWND hwnd) {
  if (!hwnd) return FALSE;
  if (IsRemoteProxy(hwnd)) return RemoteIsWindow(hwnd) ? TRUE : FALSE;
  return LookupQuiet(hwnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  if (w->isDesktop || !OnOwnThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A handler that destroys its window again while this runs gets success, and the outer call
  // finishes the work.
  if (w->destroying) return TRUE;
  w->destroying = true;
  bool child;
  HWND parent = nullptr;
  HWND owner;
  {
    auto lock = LockTable();
    child = w->isChild();
    if (child && w->parent) parent = w->parent->hwnd;
    owner = w->owner;
  }
  // The window's own bit is tested too, as IsWindowVisible is false under a hidden parent.
  if (IsWindowVisible(hwnd) || (GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE)) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Owned windows go first, each destroyed completely.
  std::vector<HWND> owned;
  {
    auto lock = LockTable();
    for (auto& t : WindowTable::get().desktop().children) {
      // Windows of other threads are left out, since DestroyWindow would refuse them here.
      if (t->owner == hwnd && t->threadId == w->threadId) owned.push_back(t->hwnd);
    }
  }
  for (HWND o : owned) {
    if (IsWindow(o)) DestroyWindow(o);
  }
  if (child && parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
    if (auto p = LookupQuiet(parent)) {
      Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
           reinterpret_cast<LPARAM>(hwnd));
    }
  }
  // Activation passes to a visible, enabled owner while this window still exists; otherwise the
  // queue ends up with no active window.
  if (!child && w->queue && w->queue->active() == hwnd) {
    HWND next = (owner && IsWindowVisible(owner) && IsWindowEnabled(owner)) ? owner : nullptr;
    SetActiveWindow(next);
    if (!next) w->queue->setActive(nullptr);
  }
  // A handler above may have destroyed the parent, which frees this window along with it. The same
  // can happen during SendDestroy, so it is checked again before Free.
  if (w->destroyed) return TRUE;
  SendDestroy(w);
  if (!w->destroyed) Free(w);
  return TRUE;
}
