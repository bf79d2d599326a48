#include "platform/gdi/FontWarmer.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/gdi/Font.h"
#include "platform/gdi/TextEngine.h"
#include "platform/kernel/StartupWork.h"

namespace plat::gdi {

namespace {

struct Warmer {
  std::atomic<bool> taking{false};
  std::mutex mutex;
  std::condition_variable cv;
  std::deque<std::weak_ptr<Font>> queue;
};

Warmer& TheWarmer() {
  static Warmer* warmer = new Warmer;  // outlives the start-up thread at exit
  return *warmer;
}

// How often the thread looks whether the program began to end meanwhile.
constexpr std::chrono::milliseconds kLook{20};

}  // namespace

void StartWarmingFonts(std::chrono::milliseconds limit) {
  Warmer& w = TheWarmer();
  if (w.taking.exchange(true)) return;
  const auto until = std::chrono::steady_clock::now() + limit;
  StartStartupWork([&w, until] {
    for (;;) {
      std::shared_ptr<Font> font;
      {
        std::unique_lock lock(w.mutex);
        w.cv.wait_for(lock, kLook, [&w] { return !w.queue.empty() || !w.taking; });
        if (w.queue.empty()) {
          if (!w.taking || StartupWorkStopping() || std::chrono::steady_clock::now() >= until) break;
          continue;
        }
        font = w.queue.front().lock();
        w.queue.pop_front();
      }
      if (StartupWorkStopping()) break;
      if (!font) continue;  // deleted meanwhile
      // The first layout at the font's size, kept by the text engine; the GDI lock stays free
      // for the thread that builds the windows meanwhile.
      TextEngine::get().measureFont(*font);
    }
    w.taking = false;
    std::lock_guard lock(w.mutex);
    w.queue.clear();
  });
}

void WarmLater(const std::shared_ptr<Font>& font) {
  Warmer& w = TheWarmer();
  if (!font || !w.taking.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard lock(w.mutex);
    w.queue.push_back(font);
  }
  w.cv.notify_one();
}

void StopWarmingFonts() {
  Warmer& w = TheWarmer();
  w.taking = false;
  w.cv.notify_one();
}

}  // namespace plat::gdi
