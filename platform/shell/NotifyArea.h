// The notification area: the icons programs put there, keyed by window and id. Any thread
// may change it; a display is told of each change after the area's lock is released.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "platform/shell/Shell.h"

namespace plat {

class NotifyArea {
 public:
  static NotifyArea& get();

  BOOL apply(DWORD message, const NOTIFYICONDATAA& data);
  std::vector<TrayIconInfo> icons() const;
  std::optional<TrayIconInfo> find(HWND hwnd, UINT id) const;
  // Drops every icon; tells the display when told to.
  void clear(bool tellDisplay);
  void setDisplay(TrayDisplay* display);

 private:
  NotifyArea() = default;
  TrayIconInfo* findLocked(HWND hwnd, UINT id);
  static void copyMembers(const NOTIFYICONDATAA& data, TrayIconInfo& icon);

  mutable std::mutex mutex_;
  std::vector<TrayIconInfo> icons_;
  TrayDisplay* display_ = nullptr;
};

}  // namespace plat
