/*
 * Runs test work on a separate thread that owns a hidden window and pumps messages. run() posts a
 * heap-allocated function to that window, whose procedure calls and frees it, then waits for the
 * clock to go idle. The constructor returns once the window exists, so run() has a target from the
 * start.
 */
#include "UiThread.h"

#include <atomic>

namespace usertest {

namespace {

constexpr UINT kRun = WM_APP + 0x3F0;

LRESULT CALLBACK RunnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kRun) {
    auto* fn = reinterpret_cast<std::function<void()>*>(wParam);
    (*fn)();
    // Reached only after any modal loop opened by fn has ended; until then the function and its
    // captures stay in use.
    delete fn;
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

UiThread::UiThread() {
  static std::atomic<bool> registered{false};
  if (!registered.exchange(true)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = RunnerProc;
    wc.lpszClassName = "UserTestRunner";
    RegisterClassA(&wc);
  }
  sim::Clock& clock = sim::Clock::get();
  clock.enter();  // counted before it starts, so advance() waits for its set-up
  std::atomic<bool> ready{false};
  thread_ = std::thread([this, &ready] {
    plat::MarkThreadAsClockParticipant();
    runner_ = CreateWindowExA(0, "UserTestRunner", "runner", WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, nullptr, nullptr);
    threadId_ = GetWindowThreadProcessId(runner_, nullptr);
    sim::Clock::get().change([&] { ready = true; });
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // GetMessageA fills m before it returns 0, so wParam holds the quit code.
    exitCode_ = static_cast<int>(m.wParam);
    plat::ReleaseThreadQueue();
    sim::Clock::get().leave();
  });
  // The test thread is no participant, so this wait does not hold the clock up.
  while (!ready.load()) std::this_thread::yield();
  clock.runUntilIdle();
}

UiThread::~UiThread() {
  if (!ended_) quit(0);
}

void UiThread::run(std::function<void()> fn) {
  PostMessageA(runner_, kRun, reinterpret_cast<WPARAM>(new std::function<void()>(std::move(fn))), 0);
  sim::Clock::get().runUntilIdle();
}

void UiThread::quit(int code) {
  // A test may call quit() itself; the destructor then has nothing left to join.
  if (ended_) return;
  ended_ = true;
  PostThreadMessageA(threadId_, WM_QUIT, static_cast<WPARAM>(code), 0);
  thread_.join();
}

}  // namespace usertest
