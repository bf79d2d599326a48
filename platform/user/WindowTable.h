// HWND values and the window tree. One lock guards the tree and every window's fields; it
// is never held while a window procedure runs or while a thread waits on the clock.
#pragma once

#include <atomic>
#include <cstdint>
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
  // The live window of hwnd, or null. The busiest look of the platform (every message, text
  // and window long goes through it): a thread finds again what it found last without the
  // lock, while no window has come or gone since.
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
  // Moves on with every insert and erase: what a thread found before is stale.
  std::atomic<std::uint64_t> version_{0};
  std::shared_ptr<Window> desktop_;
  ULONG_PTR next_ = 0x10010;
  int screenWidth_ = 1280;
  int screenHeight_ = 1024;
};

using TableLock = std::unique_lock<std::recursive_mutex>;
inline TableLock LockTable() { return TableLock(WindowTable::get().mutex()); }

}  // namespace plat::wm
