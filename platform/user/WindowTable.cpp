#include "platform/user/WindowTable.h"

#include <array>
#include <atomic>

#include "platform/user/UserSeams.h"

namespace plat::wm {

WindowTable& WindowTable::get() {
  static WindowTable* table = new WindowTable();  // outlives thread-exit cleanups
  return *table;
}

WindowTable::WindowTable() {
  desktop_ = std::make_shared<Window>();
  auto cls = std::make_shared<WindowClass>();
  cls->name = "#32769";
  cls->builtIn = true;
  desktop_->cls = cls;
  desktop_->isDesktop = true;
  desktop_->style = WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  desktop_->rect = RECT{0, 0, screenWidth_, screenHeight_};
  desktop_->hwnd = allocate();
  desktop_->created = true;
  windows_.emplace(reinterpret_cast<ULONG_PTR>(desktop_->hwnd), desktop_);
}

HWND WindowTable::allocate() {
  std::lock_guard lock(mutex_);
  ULONG_PTR v = next_;
  next_ += 2;
  return reinterpret_cast<HWND>(v);
}

void WindowTable::insert(const std::shared_ptr<Window>& w) {
  std::lock_guard lock(mutex_);
  windows_[reinterpret_cast<ULONG_PTR>(w->hwnd)] = w;
  version_.fetch_add(1, std::memory_order_release);
}

namespace {
std::atomic<std::uint64_t> g_erased{0};
}  // namespace

void WindowTable::erase(HWND hwnd) {
  std::lock_guard lock(mutex_);
  if (windows_.erase(reinterpret_cast<ULONG_PTR>(hwnd))) g_erased.fetch_add(1, std::memory_order_relaxed);
  version_.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<Window> WindowTable::find(HWND hwnd) {
  if (!hwnd) return nullptr;
  // What this thread found lately, by HWND. HWND values are never reused, and a window leaves
  // the table (destroyed) under the lock together with a move of the version: an entry of the
  // current version is still the live window. The entries hold no window alive.
  struct Found {
    HWND hwnd = nullptr;
    std::uint64_t version = 0;
    std::weak_ptr<Window> window;
  };
  thread_local std::array<Found, 64> found;  // a page of controls is painted in one pass
  Found& slot = found[(reinterpret_cast<ULONG_PTR>(hwnd) >> 1) % found.size()];
  // Read before the lock: a change between this read and the look below leaves the entry
  // older than the table, so it is looked up again next time.
  const std::uint64_t version = version_.load(std::memory_order_acquire);
  if (slot.hwnd == hwnd && slot.version == version) {
    if (std::shared_ptr<Window> w = slot.window.lock()) return w;
  }
  std::lock_guard lock(mutex_);
  auto it = windows_.find(reinterpret_cast<ULONG_PTR>(hwnd));
  if (it == windows_.end() || it->second->destroyed) return nullptr;
  slot.hwnd = hwnd;
  slot.version = version;
  slot.window = it->second;
  return it->second;
}

std::vector<std::shared_ptr<Window>> WindowTable::snapshot() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Window>> out;
  out.reserve(windows_.size());
  for (auto& [k, w] : windows_) {
    if (!w->isDesktop) out.push_back(w);
  }
  return out;
}

void WindowTable::setScreen(int width, int height) {
  std::lock_guard lock(mutex_);
  screenWidth_ = width;
  screenHeight_ = height;
  desktop_->rect = RECT{0, 0, width, height};
}

}  // namespace plat::wm

namespace plat {

std::uint64_t DestroyedWindowCount() { return wm::g_erased.load(std::memory_order_relaxed); }

}  // namespace plat
