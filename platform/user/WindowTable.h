// HWND values and the window tree. One lock guards the tree and every window's fields; it
// is never held while a window procedure runs or while a thread waits on the clock.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/user/Window.h"

namespace plat::wm {

class WindowTable {
 public:
  static WindowTable& get();

  std::recursive_mutex& mutex() { return mutex_; }
  // A fresh HWND value: never 0, never reused in the life of the process, below 2^31 so it
  // travels in 32 bits between processes.
  HWND allocate();
  void insert(const std::shared_ptr<Window>& w);
  void erase(HWND hwnd);
  std::shared_ptr<Window> find(HWND hwnd);
  Window& desktop() { return *desktop_; }
  // Every live window, in no particular order.
  std::vector<std::shared_ptr<Window>> snapshot();

  void setScreen(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

 private:
  WindowTable();
  std::recursive_mutex mutex_;
  std::unordered_map<ULONG_PTR, std::shared_ptr<Window>> windows_;
  std::shared_ptr<Window> desktop_;
  ULONG_PTR next_ = 0x10010;
  int screenWidth_ = 1280;
  int screenHeight_ = 1024;
};

using TableLock = std::unique_lock<std::recursive_mutex>;
inline TableLock LockTable() { return TableLock(WindowTable::get().mutex()); }

}  // namespace plat::wm
