// Keyboard focus, activation, foreground and mouse capture.
#include <atomic>

#include "platform/kernel/KernelObject.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"

using namespace plat::wm;

namespace {
// Shared by all threads, while focus, active window and capture are kept per thread in
// ThreadQueue.
std::atomic<HWND> g_foreground{nullptr};
std::atomic<HWND> g_capture{nullptr};  // input routing looks here; per thread in the queue
}  // namespace

namespace plat::wm {

void ForgetWindowInput(Window& w) {
  HWND h = w.hwnd;
  // The exchange clears a slot only if it still names this window. A failed exchange writes the
  // current value into expected, so it must be set again before the second one.
  HWND expected = h;
  g_foreground.compare_exchange_strong(expected, nullptr);
  expected = h;
  g_capture.compare_exchange_strong(expected, nullptr);
}

HWND GlobalCapture() { return g_capture.load(); }

}  // namespace plat::wm

HWND GetFocus() {
  auto q = ThreadQueue::currentIfAny();
  if (!q) return nullptr;
  HWND f = q->focus();
  // A queue may still hold the handle of a destroyed window; it is reported as no focus.
  return IsWindow(f) ? f : nullptr;
}

// The order is activation, queue update, WM_KILLFOCUS, WM_SETFOCUS. Only the thread that owns the
// window may call this. Setting the focus where it already is sends nothing.
HWND SetFocus(HWND hwnd) {
  auto q = ThreadQueue::current();
  HWND old = q->focus();
  if (old && !IsWindow(old)) old = nullptr;
  if (!hwnd) {
    if (old) {
      q->setFocus(nullptr);
      if (auto o = LookupQuiet(old)) Send(o, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  auto w = Lookup(hwnd);
  if (!w) return nullptr;
  if (!OnOwnThread(*w)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  if (hwnd == old) return old;
  HWND top;
  {
    auto lock = LockTable();
    top = w->topLevel()->hwnd;
  }
  // Activation sends messages whose handlers may move the focus, so the old focus is read again.
  // If they already put it on this window, the work is done.
  if (q->active() != top) {
    SetActiveWindow(top);
    old = q->focus();
    if (old && !IsWindow(old)) old = nullptr;
    if (old == hwnd) return old;
  }
  // Stored before the messages go out, so a WM_KILLFOCUS handler that calls GetFocus sees the new
  // window.
  q->setFocus(hwnd);
  if (old) {
    if (auto o = LookupQuiet(old)) Send(o, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  }
  // The WM_KILLFOCUS handler may have destroyed the window or moved the focus elsewhere;
  // WM_SETFOCUS would then be false.
  if (IsWindow(hwnd) && q->focus() == hwnd) {
    Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetActiveWindow() {
  auto q = ThreadQueue::currentIfAny();
  if (!q) return nullptr;
  HWND a = q->active();
  return IsWindow(a) ? a : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
  auto q = ThreadQueue::current();
  HWND old = q->active();
  if (old && !IsWindow(old)) old = nullptr;
  std::shared_ptr<Window> w;
  if (hwnd) {
    w = Lookup(hwnd);
    if (!w) return nullptr;
    if (!OnOwnThread(*w)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return nullptr;
    }
    {
      auto lock = LockTable();
      // A child stands for its top-level window, which is what gets activated and compared with
      // the old one.
      hwnd = w->topLevel()->hwnd;
    }
    w = LookupQuiet(hwnd);
  }
  if (hwnd == old) return old;
  q->setActive(hwnd);
  if (old) {
    if (auto o = LookupQuiet(old)) {
      Send(o, WM_NCACTIVATE, FALSE, 0);
      Send(o, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
           reinterpret_cast<LPARAM>(hwnd));
    }
  }
  // With a null handle the thread ends up with no active window and no focus. The foreground is
  // cleared only if it still names the old window, so another thread's foreground window stays.
  if (!w) {
    HWND focus = q->focus();
    if (focus) {
      q->setFocus(nullptr);
      if (auto f = LookupQuiet(focus)) Send(f, WM_KILLFOCUS, 0, 0);
    }
    HWND expected = old;
    if (old) g_foreground.compare_exchange_strong(expected, nullptr);
    return old;
  }
  g_foreground = hwnd;
  if (plat::Display* d = CurrentDisplay()) d->windowActivated(hwnd);
  Send(w, WM_NCACTIVATE, TRUE, 0);
  Send(w, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
  // Focus left in another top-level window goes away with the activation.
  HWND focus = q->focus();
  // The last test covers handlers that activated yet another window during the messages above; the
  // focus is then theirs to keep.
  if (focus && IsWindow(focus) && focus != hwnd && !IsChild(hwnd, focus) && q->active() == hwnd) {
    q->setFocus(nullptr);
    if (auto f = LookupQuiet(focus)) Send(f, WM_KILLFOCUS, 0, 0);
  }
  return old;
}

BOOL SetForegroundWindow(HWND hwnd) {
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  HWND top;
  {
    auto lock = LockTable();
    top = w->topLevel()->hwnd;
  }
  if (OnOwnThread(*w)) {
    SetActiveWindow(top);
  } else {
    // Activation has to run on the owning thread. The task is posted without waiting, so the
    // foreground handle set below can be ahead of the actual activation.
    auto task = std::make_shared<SentMessage>();
    task->wantsReply = false;
    task->task = [top] { SetActiveWindow(top); };
    w->queue->postSent(task);
  }
  g_foreground = top;
  return TRUE;
}

HWND GetForegroundWindow() {
  HWND f = g_foreground.load();
  return IsWindow(f) ? f : nullptr;
}

// Null gives up the capture. The former holder is told after both slots are updated, with the new
// holder in lParam, and not at all if it captures again.
HWND SetCapture(HWND hwnd) {
  auto q = ThreadQueue::current();
  HWND old = q->capture();
  if (hwnd) {
    auto w = Lookup(hwnd);
    if (!w || !OnOwnThread(*w)) return nullptr;
  }
  q->setCapture(hwnd);
  g_capture = hwnd;
  if (old && old != hwnd) {
    if (auto o = LookupQuiet(old)) Send(o, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  return old;
}

BOOL ReleaseCapture() {
  auto q = ThreadQueue::current();
  HWND old = q->capture();
  q->setCapture(nullptr);
  HWND expected = old;
  // Another thread may have taken the capture since, so the shared slot is cleared only if it
  // still holds this thread's window.
  if (old) g_capture.compare_exchange_strong(expected, nullptr);
  if (old) {
    if (auto o = LookupQuiet(old)) Send(o, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}

HWND GetCapture() {
  auto q = ThreadQueue::currentIfAny();
  if (!q) return nullptr;
  HWND c = q->capture();
  return IsWindow(c) ? c : nullptr;
}
