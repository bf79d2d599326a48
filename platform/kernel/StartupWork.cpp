#include "platform/kernel/StartupWork.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace plat {
namespace {

struct StartupThreads {
  std::mutex mutex;
  std::vector<std::thread> threads;
  bool finished = false;
};

std::atomic<bool> g_stopping{false};

// Never destroyed: the exit handlers may still ask whether start-up work is stopping.
StartupThreads& Threads() {
  static StartupThreads* threads = new StartupThreads;
  return *threads;
}

}  // namespace

void StartStartupWork(std::function<void()> work) {
  if (!work) return;
  StartupThreads& all = Threads();
  {
    std::lock_guard lock(all.mutex);
    if (!all.finished) {
      try {
        all.threads.emplace_back(std::move(work));
        return;
      } catch (const std::system_error&) {
        // No thread to be had: the work is done here, as it would be without the helper.
      }
    }
  }
  work();
}

bool StartupWorkStopping() { return g_stopping.load(std::memory_order_acquire); }

void FinishStartupWork() {
  StartupThreads& all = Threads();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(all.mutex);
    all.finished = true;
    g_stopping.store(true, std::memory_order_release);
    threads.swap(all.threads);
  }
  for (std::thread& t : threads) {
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
  }
}

}  // namespace plat
