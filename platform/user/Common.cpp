// Lookup and the direct and cross-thread call paths every message takes.
#include <cctype>

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Thread.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"
#include "sim/core/Clock.h"

namespace plat::wm {

std::shared_ptr<Window> LookupQuiet(HWND hwnd) { return WindowTable::get().find(hwnd); }

// An unknown handle sets the error and gives null. The desktop is returned like any other window,
// with no error, and CallProc and Send then ignore it.
std::shared_ptr<Window> Lookup(HWND hwnd) {
  auto w = LookupQuiet(hwnd);
  if (!w || w->isDesktop) {
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  }
  return w;
}

DWORD CurrentTid() { return GetCurrentThreadId(); }
DWORD TickNow() { return static_cast<DWORD>(sim::Clock::get().tick()); }

bool OnOwnThread(const Window& w) { return w.threadId == CurrentTid(); }

LRESULT CallProc(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!w || w->isDesktop) return 0;
  std::shared_ptr<Window> protector = w;  // the handler may destroy the window
  WNDPROC proc;
  {
    // The procedure is copied under the lock but called without it, so the handler can send
    // messages and use the table freely.
    auto lock = LockTable();
    proc = w->proc;
  }
  if (!proc) return DefWindowProcA(w->hwnd, msg, wParam, lParam);
  return proc(w->hwnd, msg, wParam, lParam);
}

// A window of this thread is called directly; for another thread the message is queued there and
// this thread waits. A result of 0 can also mean that the window has no queue or that the queue
// did not take the message.
LRESULT Send(const std::shared_ptr<Window>& w, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!w || w->isDesktop) return 0;
  if (OnOwnThread(*w)) return CallProc(w, msg, wParam, lParam);
  std::shared_ptr<ThreadQueue> target = w->queue;
  if (!target) return 0;
  auto sm = std::make_shared<SentMessage>();
  sm->msg = MSG{w->hwnd, msg, wParam, lParam, TickNow(), POINT{0, 0}};
  auto self = ThreadQueue::current();
  if (!target->postSent(sm)) return 0;
  // While waiting for the reply, this thread still answers what others send to it.
  std::function<bool()> ready = [&] { return sm->done.load() || self->hasSent(); };
  for (;;) {
    // Serving incoming messages before each wait keeps two threads that send to each other from
    // blocking forever. The wait also ends when one arrives, and the loop then comes round to
    // answer it.
    self->processSent();
    if (sm->done.load()) break;
    sim::Clock::get().wait(sim::kForever, ready);
  }
  return sm->result;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // The casts matter: toupper is undefined for negative char values.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string ClassArgument(LPCSTR nameOrAtom) {
  if (!nameOrAtom) return {};
  if (IS_INTRESOURCE(nameOrAtom)) {
    // An atom is written as text: 32770 becomes "#32770", the name under which the dialog class is
    // registered.
    return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(nameOrAtom));
  }
  return nameOrAtom;
}

}  // namespace plat::wm
