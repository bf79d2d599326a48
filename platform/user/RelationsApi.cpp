// Parents, owners, siblings, enumeration and FindWindow.
#include <algorithm>

#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace {

// Reads and edits the window tree, in which top-level windows are the desktop's children, the
// front of a child list is the top of the z-order, and owners are kept apart from parents as
// handles. The tree is walked under the table lock. The Enum functions copy the handles, release
// the lock and only then call back, so a callback may create or destroy windows. FindWindowA is a
// FindWindowExA over the desktop, which also asks RemoteFind when nothing local matches.
std::vector<HWND> Handles(const std::vector<std::shared_ptr<Window>>& list) {
  std::vector<HWND> out;
  out.reserve(list.size());
  for (auto& w : list) out.push_back(w->hwnd);
  return out;
}

// Lists each child directly before its own descendants, siblings from the top down. The caller
// holds the table lock.
void Descendants(Window& w, std::vector<HWND>* out) {
  for (auto& c : w.children) {
    out->push_back(c->hwnd);
    Descendants(*c, out);
  }
}

// A null class or title matches anything; when both are given, both must match, ignoring case.
bool Matches(const Window& w, LPCSTR className, LPCSTR windowName) {
  if (className && !EqualNoCase(w.cls->name, ClassArgument(className))) {
    // MAKEINTATOM class arguments compare by atom.
    if (!IS_INTRESOURCE(className) ||
        w.cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className))) {
      return false;
    }
  }
  if (windowName && !EqualNoCase(w.text, windowName)) return false;
  return true;
}

}  // namespace

// For a window that is not a child this is the owner, or null without one, and never the desktop.
HWND GetParent(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  auto lock = LockTable();
  if (w->isChild()) return w->parent ? w->parent->hwnd : nullptr;
  return w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  auto w = Lookup(child);
  if (!w) return nullptr;
  std::shared_ptr<Window> p;
  if (newParent) {
    p = Lookup(newParent);
    if (!p) return nullptr;
  }
  HWND old;
  {
    auto lock = LockTable();
    Window* target = p ? p.get() : &WindowTable::get().desktop();
    // Climbs from the new parent to the root. Meeting the window itself would mean hanging it
    // below itself, and a later walk up the parents would never end.
    for (Window* a = target; a; a = a->parent) {
      if (a == w.get()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
    }
    old = w->parent ? w->parent->hwnd : nullptr;
    if (w->parent) {
      auto& list = w->parent->children;
      // Leaves the old list before joining the new one, so the window is in just one; the local
      // shared pointer keeps it alive between the two.
      list.erase(std::remove(list.begin(), list.end(), w), list.end());
    }
    w->parent = target;
    if (target->isDesktop) {
      target->children.insert(target->children.begin(), w);
    } else {
      target->children.insert(target->children.begin(), w);
    }
  }
  TopLevelWindowsChanged();
  Invalidate(w, nullptr, true, false, false);
  return old;
}

HWND GetDesktopWindow() { return WindowTable::get().desktop().hwnd; }

HWND GetWindow(HWND hwnd, UINT cmd) {
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  auto lock = LockTable();
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->hwnd;
  if (cmd == GW_OWNER) return w->isChild() ? nullptr : w->owner;
  // Finds the topmost visible and enabled top-level window that this window owns, or null.
  if (cmd == GW_ENABLEDPOPUP) {
    for (auto& t : WindowTable::get().desktop().children) {
      if (t->owner == hwnd && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED)) return t->hwnd;
    }
    return nullptr;
  }
  // The remaining commands need siblings, which the desktop, having no parent, lacks.
  if (!w->parent) return nullptr;
  auto& list = w->parent->children;
  auto it = std::find(list.begin(), list.end(), w);
  if (it == list.end()) return nullptr;
  switch (cmd) {
    case GW_HWNDFIRST: return list.front()->hwnd;
    case GW_HWNDLAST: return list.back()->hwnd;
    case GW_HWNDNEXT: return (it + 1) == list.end() ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV: return it == list.begin() ? nullptr : (*(it - 1))->hwnd;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetTopWindow(HWND hwnd) {
  if (!hwnd) hwnd = GetDesktopWindow();
  return GetWindow(hwnd, GW_CHILD);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto w = Lookup(hwnd);
  if (!w || w->isDesktop) return nullptr;
  auto lock = LockTable();
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent->hwnd : nullptr;
    case GA_ROOT: return w->topLevel()->hwnd;
    case GA_ROOTOWNER: {
      Window* root = w->topLevel();
      // Follows owners upwards, taking each owner's top-level window. The 64-step limit ends a
      // ring of owners, which would otherwise spin forever with the lock held.
      for (int guard = 0; root->owner && guard < 64; ++guard) {
        auto o = WindowTable::get().find(root->owner);
        if (!o) break;
        root = o->topLevel();
      }
      return root->hwnd;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
}

HWND GetDlgItem(HWND dialog, int id) {
  auto w = Lookup(dialog);
  if (!w) return nullptr;
  auto lock = LockTable();
  for (auto& c : w->children) {
    // Only the low 16 bits count, so 0x10005 finds the control with id 5. Grandchildren are not
    // searched, and of duplicate ids the topmost wins.
    if (static_cast<int>(static_cast<WORD>(c->id)) == static_cast<int>(static_cast<WORD>(id))) {
      return c->hwnd;
    }
  }
  SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return 0;
  auto lock = LockTable();
  return w->isChild() ? static_cast<int>(w->id) : 0;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w || !parent) return FALSE;
  auto lock = LockTable();
  // Climbs while the windows are children, so any depth counts, but the walk stops at a popup: an
  // owned dialog is not a child of its owner.
  for (Window* p = w.get(); p && p->isChild(); p = p->parent) {
    if (p->parent && p->parent->hwnd == parent) return TRUE;
  }
  return FALSE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    auto lock = LockTable();
    list = Handles(WindowTable::get().desktop().children);
  }
  for (HWND h : list) {
    // An earlier callback may have destroyed this window since the list was taken.
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    auto lock = LockTable();
    for (auto& w : WindowTable::get().desktop().children) {
      // Looks at top-level windows only; a thread's child windows are not reported.
      if (w->threadId == threadId) list.push_back(w->hwnd);
    }
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> list;
  {
    auto lock = LockTable();
    // A null parent starts at the desktop and so lists every window in the tree, while a handle
    // that is not found is an error.
    std::shared_ptr<Window> p = parent ? WindowTable::get().find(parent) : nullptr;
    Window* root = p ? p.get() : &WindowTable::get().desktop();
    if (parent && !p) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    Descendants(*root, &list);
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!proc(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND FindWindowExA(HWND parent, HWND childAfter, LPCSTR className, LPCSTR windowName) {
  {
    auto lock = LockTable();
    std::shared_ptr<Window> p;
    if (parent && parent != HWND_MESSAGE) {
      p = WindowTable::get().find(parent);
      if (!p) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
    }
    if (parent == HWND_MESSAGE) return nullptr;
    Window& root = p ? *p : WindowTable::get().desktop();
    // The search begins just below childAfter in the z-order. If that window is not a direct child
    // of the root, started stays false and nothing local matches.
    bool started = childAfter == nullptr;
    for (auto& c : root.children) {
      if (!started) {
        started = c->hwnd == childAfter;
        continue;
      }
      if (Matches(*c, className, windowName)) return c->hwnd;
    }
  }
  // Reached with the lock released, and only for a search over all top-level windows from the
  // start; one with a parent or a starting point stays local.
  if (!parent && !childAfter) {
    if (HWND remote = RemoteFind(className, windowName)) return remote;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  return FindWindowExA(nullptr, nullptr, className, windowName);
}
