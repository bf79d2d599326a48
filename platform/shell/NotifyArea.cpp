#include "platform/shell/NotifyArea.h"

#include <cstring>
#include <string>

namespace plat {

namespace {

// Text of a fixed member, read no further than its size allows and always leaving room
// for the terminator the caller may have forgotten.
std::string BoundedText(const char* field, std::size_t capacity) {
  return std::string(field, strnlen(field, capacity - 1));
}

bool KnownVersion(UINT v) { return v == 0 || v == NOTIFYICON_VERSION || v == NOTIFYICON_VERSION_4; }

}  // namespace

NotifyArea& NotifyArea::get() {
  static NotifyArea area;
  return area;
}

TrayIconInfo* NotifyArea::findLocked(HWND hwnd, UINT id) {
  for (TrayIconInfo& icon : icons_) {
    if (icon.hwnd == hwnd && icon.id == id) return &icon;
  }
  return nullptr;
}

// The members uFlags names. A record of the first size carries a 64-character tip and
// nothing beyond it.
void NotifyArea::copyMembers(const NOTIFYICONDATAA& data, TrayIconInfo& icon) {
  const bool extended = data.cbSize >= NOTIFYICONDATAA_V2_SIZE;
  if (data.uFlags & NIF_MESSAGE) icon.callbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.tip = BoundedText(data.szTip, extended ? sizeof data.szTip : 64);
  if (!extended) return;
  if (data.uFlags & NIF_STATE) {
    icon.state = (icon.state & ~data.dwStateMask) | (data.dwState & data.dwStateMask);
  }
  if (data.uFlags & NIF_INFO) {
    icon.balloonText = BoundedText(data.szInfo, sizeof data.szInfo);
    icon.balloonTitle = BoundedText(data.szInfoTitle, sizeof data.szInfoTitle);
    icon.balloonFlags = data.dwInfoFlags;
  }
}

namespace {

bool SameOnScreen(const TrayIconInfo& a, const TrayIconInfo& b) {
  return a.callbackMessage == b.callbackMessage && a.icon == b.icon && a.tip == b.tip && a.state == b.state &&
         a.version == b.version;
}

}  // namespace

BOOL NotifyArea::apply(DWORD message, const NOTIFYICONDATAA& data) {
  if (data.cbSize < NOTIFYICONDATAA_V1_SIZE) return FALSE;
  std::unique_lock lock(mutex_);
  TrayIconInfo* icon = findLocked(data.hWnd, data.uID);
  TrayIconInfo changed;
  switch (message) {
    case NIM_ADD: {
      if (icon) return FALSE;
      TrayIconInfo added;
      added.hwnd = data.hWnd;
      added.id = data.uID;
      copyMembers(data, added);
      icons_.push_back(added);
      changed = added;
      break;
    }
    case NIM_MODIFY: {
      if (!icon) return FALSE;
      const TrayIconInfo before = *icon;
      copyMembers(data, *icon);
      // The same icon set again (a status tick does so every time) changes nothing on
      // screen; a balloon is shown each time it is given. Icon handles are never reused.
      if (!(data.uFlags & NIF_INFO) && SameOnScreen(before, *icon)) return TRUE;
      changed = *icon;
      break;
    }
    case NIM_DELETE: {
      if (!icon) return FALSE;
      icons_.erase(icons_.begin() + (icon - icons_.data()));
      TrayDisplay* display = display_;
      lock.unlock();
      if (display) display->iconRemoved(data.hWnd, data.uID);
      return TRUE;
    }
    case NIM_SETFOCUS:
      return icon ? TRUE : FALSE;
    case NIM_SETVERSION:
      if (!icon || data.cbSize < NOTIFYICONDATAA_V2_SIZE || !KnownVersion(data.uVersion)) {
        return FALSE;
      }
      icon->version = data.uVersion;
      return TRUE;
    default:
      return FALSE;
  }
  TrayDisplay* display = display_;
  lock.unlock();
  if (display) {
    if (message == NIM_ADD) {
      display->iconAdded(changed);
    } else {
      display->iconChanged(changed);
    }
  }
  return TRUE;
}

std::vector<TrayIconInfo> NotifyArea::icons() const {
  std::lock_guard lock(mutex_);
  return icons_;
}

std::optional<TrayIconInfo> NotifyArea::find(HWND hwnd, UINT id) const {
  std::lock_guard lock(mutex_);
  for (const TrayIconInfo& icon : icons_) {
    if (icon.hwnd == hwnd && icon.id == id) return icon;
  }
  return std::nullopt;
}

void NotifyArea::clear(bool tellDisplay) {
  std::unique_lock lock(mutex_);
  icons_.clear();
  TrayDisplay* display = display_;
  lock.unlock();
  if (tellDisplay && display) display->trayRestarted();
}

void NotifyArea::setDisplay(TrayDisplay* display) {
  std::lock_guard lock(mutex_);
  display_ = display;
}

}  // namespace plat
