// The in-process clipboard the edit controls copy to and paste from. The platform's rules:
// one opener at a time (per thread here), EmptyClipboard makes the opener the owner, data
// blocks belong to the clipboard once set.
#include <map>
#include <mutex>

#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/KernelObject.h"
#include "platform/user/UserInternal.h"

namespace {

// The mutex covers the fields for one call only. The open state outlives the call through
// openedBy, so a thread keeps the clipboard between OpenClipboard and CloseClipboard without
// holding a lock.
struct ClipboardState {
  std::mutex mutex;
  DWORD openedBy = 0;  // thread id, 0 when closed
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  std::map<UINT, HANDLE> data;
};

ClipboardState& Clip() {
  static ClipboardState state;
  return state;
}

// Reads openedBy unguarded, so callers take the mutex first.
bool OpenedHere(ClipboardState& c) { return c.openedBy != 0 && c.openedBy == plat::wm::CurrentTid(); }

void FreeAll(ClipboardState& c) {
  for (auto& [format, handle] : c.data) GlobalFree(static_cast<HGLOBAL>(handle));
  c.data.clear();
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  // A thread that already has the clipboard open may open it again; the new call just replaces
  // openWindow.
  if (c.openedBy != 0 && !OpenedHere(c)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.openedBy = plat::wm::CurrentTid();
  c.openWindow = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  if (!OpenedHere(c)) {
    SetLastError(ERROR_ACCESS_DENIED);  // the platform's "clipboard not open"
    return FALSE;
  }
  c.openedBy = 0;
  c.openWindow = nullptr;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  if (!OpenedHere(c)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  FreeAll(c);
  // The owner is the window named at opening and survives CloseClipboard, which clears only
  // openWindow. Opening with a null window and emptying leaves no owner.
  c.owner = c.openWindow;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  if (!OpenedHere(c) || !data) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto it = c.data.find(format);
  // Setting the handle that is already stored must not free it, because the next line stores it
  // again.
  if (it != c.data.end() && it->second != data) GlobalFree(static_cast<HGLOBAL>(it->second));
  c.data[format] = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  if (!OpenedHere(c)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  auto it = c.data.find(format);
  // The map keeps the handle it returns, so a later EmptyClipboard, or other data set for the
  // format, frees the block under the caller.
  return it == c.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  return c.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  ClipboardState& c = Clip();
  std::lock_guard lock(c.mutex);
  return c.owner;
}
