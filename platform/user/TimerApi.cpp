// SetTimer / KillTimer; the timers live in the owning thread's queue.
#include "platform/kernel/KernelObject.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

UINT_PTR SetCoalescableTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc, ULONG toleranceMs) {
  // Both special values skip the upper limit, which applies only to a real tolerance in
  // milliseconds.
  if (toleranceMs != TIMERV_DEFAULT_COALESCING && toleranceMs != TIMERV_NO_COALESCING &&
      toleranceMs > TIMERV_COALESCING_MAX) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Without a window the timer goes to the calling thread's queue, made here if needed, and the
  // caller gets the id that queue returns.
  if (!hwnd) return ThreadQueue::current()->setTimer(nullptr, id, elapseMs, proc, toleranceMs);
  auto w = Lookup(hwnd);
  // Lookup has already set ERROR_INVALID_WINDOW_HANDLE.
  if (!w) return 0;
  if (!OnOwnThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  w->queue->setTimer(hwnd, id, elapseMs, proc, toleranceMs);
  // Zero would read as failure, so id 0 returns 1, while id 7 returns 7.
  return id ? id : 1;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return SetCoalescableTimer(hwnd, id, elapseMs, proc, TIMERV_DEFAULT_COALESCING);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  std::shared_ptr<ThreadQueue> q;
  if (hwnd) {
    auto w = Lookup(hwnd);
    if (!w) return FALSE;
    // Unlike setting, this has no owner check, so another thread's window timer is reached too.
    q = w->queue;
  } else {
    // Looking for a thread timer must not create a queue.
    q = ThreadQueue::currentIfAny();
  }
  if (!q || !q->killTimer(hwnd, id)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

namespace plat {

std::vector<TimerInfo> ListTimers(HWND hwnd) {
  if (!hwnd) {
    auto q = wm::ThreadQueue::currentIfAny();
    return q ? q->timersOf(nullptr) : std::vector<TimerInfo>{};
  }
  // The quiet lookup keeps an inspection from changing the last error.
  auto w = wm::LookupQuiet(hwnd);
  if (!w || !w->queue) return {};
  return w->queue->timersOf(hwnd);
}

void MarkThreadAsClockParticipant() { wm::ThreadQueue::markParticipant(); }
void ReleaseThreadQueue() { wm::ThreadQueue::releaseCurrent(); }

}  // namespace plat
