#include "platform/user/ThreadQueue.h"

#include <algorithm>
#include <map>

#include "platform/kernel/Thread.h"
#include "platform/user/InputState.h"
#include "platform/user/UserInternal.h"
#include "sim/core/Clock.h"

namespace plat::wm {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<DWORD, std::weak_ptr<ThreadQueue>> queues;
};
Registry& registry() {
  static Registry* r = new Registry();
  return *r;
}

// Owns the calling thread's queue; its destructor runs when the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  bool joinedClock = false;
  bool alreadyParticipant = false;
  ~QueueHolder() { release(); }
  void release() {
    if (!queue) return;
    std::shared_ptr<ThreadQueue> q = std::move(queue);
    q->shutdown();
    {
      std::lock_guard lock(registry().mutex);
      registry().queues.erase(q->threadId());
    }
    if (joinedClock) {
      joinedClock = false;
      sim::Clock::get().leave();
    }
  }
};
thread_local QueueHolder t_holder;

DWORD QsBit(UINT message) {
  if (message == WM_MOUSEMOVE) return QS_MOUSEMOVE;
  if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return QS_MOUSEBUTTON;
  if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return QS_KEY;
  return QS_POSTMESSAGE;
}

}  // namespace

std::shared_ptr<ThreadQueue> ThreadQueue::current() {
  if (t_holder.queue) return t_holder.queue;
  auto q = std::make_shared<ThreadQueue>(GetCurrentThreadId());
  {
    std::lock_guard lock(registry().mutex);
    registry().queues[q->threadId()] = q;
  }
  // The clock's scheduler runs the machine's events and is never waited for as a participant.
  if (!t_holder.alreadyParticipant && !plat::IsKernelCreatedThread() && !sim::Clock::onSchedulerThread()) {
    sim::Clock::get().enter();
    t_holder.joinedClock = true;
  }
  t_holder.queue = q;
  return q;
}

std::shared_ptr<ThreadQueue> ThreadQueue::currentIfAny() { return t_holder.queue; }

std::shared_ptr<ThreadQueue> ThreadQueue::find(DWORD threadId) {
  std::lock_guard lock(registry().mutex);
  auto it = registry().queues.find(threadId);
  return it == registry().queues.end() ? nullptr : it->second.lock();
}

void ThreadQueue::markParticipant() { t_holder.alreadyParticipant = true; }
void ThreadQueue::releaseCurrent() { t_holder.release(); }

bool ThreadQueue::enqueue(std::deque<MSG>& q, const MSG& msg) {
  bool ok = false;
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    if (!alive_) return;
    q.push_back(msg);
    changedBits_ |= QsBit(msg.message);
    ok = true;
  });
  return ok;
}

bool ThreadQueue::post(const MSG& msg) { return enqueue(posted_, msg); }
bool ThreadQueue::postInput(const MSG& msg) { return enqueue(input_, msg); }

bool ThreadQueue::postSent(const std::shared_ptr<SentMessage>& sent) {
  bool ok = false;
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    if (!alive_) return;
    sent_.push_back(sent);
    changedBits_ |= QS_SENDMESSAGE;
    ok = true;
  });
  return ok;
}

void ThreadQueue::postQuit(int exitCode) {
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    quit_ = true;
    quitCode_ = exitCode;
  });
}

void ThreadQueue::markPaint(HWND hwnd) {
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    if (std::find(paint_.begin(), paint_.end(), hwnd) == paint_.end()) paint_.push_back(hwnd);
    changedBits_ |= QS_PAINT;
  });
}

void ThreadQueue::unmarkPaint(HWND hwnd) {
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    paint_.erase(std::remove(paint_.begin(), paint_.end(), hwnd), paint_.end());
  });
}

void ThreadQueue::purgeWindow(HWND hwnd) {
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    auto gone = [hwnd](const MSG& m) { return m.hwnd == hwnd; };
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), gone), posted_.end());
    input_.erase(std::remove_if(input_.begin(), input_.end(), gone), input_.end());
    paint_.erase(std::remove(paint_.begin(), paint_.end(), hwnd), paint_.end());
    if (focus_ == hwnd) focus_ = nullptr;
    if (active_ == hwnd) active_ = nullptr;
    if (capture_ == hwnd) capture_ = nullptr;
  });
}

bool ThreadQueue::hasSent() {
  std::lock_guard lock(mutex_);
  return !sent_.empty();
}

bool ThreadQueue::processSent() {
  // Most looks find nothing sent; only a message taken off goes through the clock.
  if (!hasSent()) return false;
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> sm;
    sim::Clock::get().change([&] {
      std::lock_guard lock(mutex_);
      if (sent_.empty()) return;
      sm = sent_.front();
      sent_.pop_front();
    });
    if (!sm) return any;
    any = true;
    LRESULT result = 0;
    receiving.push_back(sm);
    if (sm->task) {
      sm->task();
    } else if (auto w = LookupQuiet(sm->msg.hwnd)) {
      lastMessageTime = sm->msg.time;
      result = CallProc(w, sm->msg.message, sm->msg.wParam, sm->msg.lParam);
    }
    receiving.pop_back();
    if (!sm->done.load()) {
      sim::Clock::get().change([&] {
        sm->result = result;
        sm->done.store(true);
      });
    }
  }
}

bool ThreadQueue::anyLocked(const MessageFilter& f) const {
  if (!sent_.empty()) return true;
  for (const MSG& m : posted_) {
    if (f.matches(m)) return true;
  }
  if (quit_ && f.wantsQuit()) return true;
  for (const MSG& m : input_) {
    if (f.matches(m)) return true;
  }
  if (f.wantsMessage(WM_PAINT)) {
    for (HWND h : paint_) {
      if (f.wantsWindow(h)) return true;
    }
  }
  return false;
}

bool ThreadQueue::readyFor(const MessageFilter& filter) {
  std::lock_guard lock(mutex_);
  return anyLocked(filter) || !alive_;
}

bool ThreadQueue::peek(MSG* out, const MessageFilter& f, bool remove) {
  processSent();
  const sim::Millis now = sim::Clock::get().tick();
  // One look under the queue's own lock at what there is: a queue with nothing in it needs no
  // round through the clock, which only a message taken off has to make. What arrives after
  // this look is there for the next one (a wait looks again before it sleeps).
  bool anyPosted = false;
  bool anyQuit = false;
  bool anyInput = false;
  {
    std::lock_guard lock(mutex_);
    anyPosted = !posted_.empty();
    anyQuit = quit_;
    anyInput = !input_.empty();
  }
  auto take = [&](std::deque<MSG>& q) -> bool {
    bool found = false;
    sim::Clock::get().change([&] {
      std::lock_guard lock(mutex_);
      for (auto it = q.begin(); it != q.end(); ++it) {
        // Keyboard input goes to the window that has the focus when it is read, so keys
        // typed ahead follow a focus change made by an earlier key.
        if (&q == &input_ && it->message >= WM_KEYFIRST && it->message <= WM_KEYLAST) {
          if (focus_) {
            it->hwnd = focus_;
          } else if (active_) {
            it->hwnd = active_;
          }
        }
        if (!f.matches(*it)) continue;
        *out = *it;
        if (remove) q.erase(it);
        found = true;
        return;
      }
    });
    return found;
  };
  if (anyPosted && take(posted_)) return true;
  if (anyQuit) {
    bool quit = false;
    sim::Clock::get().change([&] {
      std::lock_guard lock(mutex_);
      if (!quit_ || !f.wantsQuit()) return;
      *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, static_cast<DWORD>(now),
                 lastMessagePos};
      if (remove) quit_ = false;
      quit = true;
    });
    if (quit) return true;
  }
  if (anyInput && take(input_)) {
    if (remove) {
      InputState::get().applyKeyMessage(out->message, out->wParam);
      if (plat::Display* d = CurrentDisplay()) d->inputTaken(hasInput());
    }
    return true;
  }
  if (f.wantsMessage(WM_PAINT)) {
    std::vector<HWND> candidates;
    {
      std::lock_guard lock(mutex_);
      for (HWND h : paint_) {
        if (f.wantsWindow(h)) candidates.push_back(h);
      }
    }
    // As on the platform a parent paints before its children, so that a child which draws
    // no background of its own shows the parent's fresh pixels under it.
    HWND first = nullptr;
    for (HWND h : candidates) {
      auto w = LookupQuiet(h);
      bool paintable = false;
      bool parentFirst = false;
      if (w) {
        auto lock = LockTable();
        paintable = w->hasUpdate && w->visibleWithAncestors();
        for (const Window* p = w->parent; paintable && p && !p->isDesktop; p = p->parent) {
          if (p->hasUpdate && std::find(candidates.begin(), candidates.end(), p->hwnd) != candidates.end()) {
            parentFirst = true;
            break;
          }
        }
      }
      if (!paintable) {
        // Invisible windows keep their update region and are marked again when shown.
        unmarkPaint(h);
        continue;
      }
      if (parentFirst) continue;
      first = h;
      break;
    }
    if (first) {
      *out = MSG{first, WM_PAINT, 0, 0, static_cast<DWORD>(now), lastMessagePos};
      return true;
    }
  }
  if (f.wantsMessage(WM_TIMER)) {
    std::lock_guard lock(mutex_);
    Timer* best = nullptr;
    for (Timer& t : timers_) {
      if (t.due > now || !f.wantsWindow(t.hwnd)) continue;
      if (!best || t.due < best->due || (t.due == best->due && t.serial < best->serial)) best = &t;
    }
    if (best) {
      *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc),
                 static_cast<DWORD>(now), lastMessagePos};
      if (remove) {
        if (best->tolerance == 0) {
          // A late timer fires once; the next period starts now.
          best->due = now + best->period;
        } else {
          // A late timer fires once; its next tick is the first of its own after now, so the
          // timers it was coalesced with stay on its ticks. One armed before the others met
          // joins them there.
          const sim::Millis late = now - best->due;
          const sim::Millis next = best->due + static_cast<sim::Millis>(best->period) * (late / best->period + 1);
          best->due = coalescedDueLocked(best, now, next, best->period, best->tolerance);
        }
      }
      return true;
    }
  }
  return false;
}

sim::Millis ThreadQueue::nextTimerDue(const MessageFilter& f) {
  if (!f.wantsMessage(WM_TIMER)) return sim::kForever;
  std::lock_guard lock(mutex_);
  sim::Millis next = sim::kForever;
  for (const Timer& t : timers_) {
    if (f.wantsWindow(t.hwnd)) next = std::min(next, t.due);
  }
  return next;
}

void ThreadQueue::waitForWork(const MessageFilter& filter) {
  // What other processes may look for is brought up to date before this thread sleeps.
  PublishTopLevelWindows();
  sim::Millis deadline = nextTimerDue(filter);
  std::function<bool()> ready = [this, filter] { return readyFor(filter); };
  sim::Clock::get().wait(deadline, ready);
}

bool ThreadQueue::hasInput() {
  std::lock_guard lock(mutex_);
  return !input_.empty();
}

DWORD ThreadQueue::statusBits(UINT flags) {
  const sim::Millis now = sim::Clock::get().tick();
  DWORD current = 0;
  DWORD changed = 0;
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    if (!sent_.empty()) current |= QS_SENDMESSAGE;
    if (!posted_.empty()) current |= QS_POSTMESSAGE;
    for (const MSG& m : input_) current |= QsBit(m.message);
    if (!paint_.empty()) current |= QS_PAINT;
    for (const Timer& t : timers_) {
      if (t.due <= now) current |= QS_TIMER;
    }
    changed = changedBits_;
    changedBits_ &= ~flags;
  });
  return MAKELONG(static_cast<WORD>(changed & flags), static_cast<WORD>(current & flags));
}

namespace {

// How early a timer may fire to join another's tick: about one tick of the system's timer.
constexpr sim::Millis kSystemTickMs = 16;

// The system's tolerance for a timer that asks for the default: a quarter of its period, at
// most 250 ms, on the wall clock - where each wake-up costs - and none on a virtual clock.
UINT DefaultTolerance(UINT elapse) {
  if (sim::Clock::get().isVirtual()) return 0;
  return std::min<UINT>(elapse / 4, 250);
}

}  // namespace

sim::Millis ThreadQueue::coalescedDueLocked(const Timer* self, sim::Millis now, sim::Millis natural,
                                            UINT elapse, UINT tolerance) const {
  if (tolerance == 0) return natural;
  // A timer re-armed from inside another one's message starts its period a little after that
  // tick; a system tick's worth early still joins it, instead of waiting for the next one.
  const sim::Millis from =
      std::max(now + 1, natural - std::min<sim::Millis>({kSystemTickMs, tolerance, elapse / 2}));
  const sim::Millis until = natural + tolerance;
  sim::Millis best = until + 1;
  for (const Timer& t : timers_) {
    if (&t == self || t.period == 0) continue;
    sim::Millis tick = t.due;
    if (t.tolerance == 0) {
      // A timer without tolerance restarts its period whenever its message is taken late;
      // only its next tick is sure.
      if (tick < from) continue;
    } else if (tick < from) {
      const sim::Millis periods = (from - tick + t.period - 1) / t.period;
      tick += periods * static_cast<sim::Millis>(t.period);
    }
    if (tick <= until) best = std::min(best, tick);
  }
  return best <= until ? best : natural;
}

UINT_PTR ThreadQueue::setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, ULONG tolerance) {
  if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
  if (elapse > USER_TIMER_MAXIMUM) elapse = USER_TIMER_MAXIMUM;
  UINT slack = 0;
  if (tolerance == TIMERV_DEFAULT_COALESCING) {
    slack = DefaultTolerance(elapse);
  } else if (tolerance != TIMERV_NO_COALESCING) {
    slack = static_cast<UINT>(tolerance);  // SetCoalescableTimer refused any above the maximum
  }
  const sim::Millis now = sim::Clock::get().tick();
  std::lock_guard lock(mutex_);
  if (!hwnd) {
    bool known = id != 0 && std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
                   return !t.hwnd && t.id == id;
                 });
    if (!known) {
      // A fresh id that no thread timer of ours uses.
      do {
        id = nextThreadTimerId_++;
        if (nextThreadTimerId_ == 0) nextThreadTimerId_ = 0x7FFF0001;
      } while (std::any_of(timers_.begin(), timers_.end(),
                           [&](const Timer& t) { return !t.hwnd && t.id == id; }));
    }
  }
  for (Timer& t : timers_) {
    if (t.hwnd == hwnd && t.id == id) {
      t.period = elapse;
      t.proc = proc;
      t.tolerance = slack;
      t.due = coalescedDueLocked(&t, now, now + elapse, elapse, slack);
      return id;
    }
  }
  const sim::Millis due = coalescedDueLocked(nullptr, now, now + elapse, elapse, slack);
  timers_.push_back(Timer{hwnd, id, elapse, proc, due, slack, ++timerSerial_});
  return id;
}

bool ThreadQueue::killTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void ThreadQueue::killTimersOf(HWND hwnd) {
  std::lock_guard lock(mutex_);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.hwnd == hwnd; }),
                timers_.end());
}

std::vector<TimerInfo> ThreadQueue::timersOf(HWND hwnd) {
  std::lock_guard lock(mutex_);
  std::vector<TimerInfo> out;
  for (const Timer& t : timers_) {
    if (t.hwnd == hwnd) out.push_back(TimerInfo{t.id, t.period, t.proc != nullptr});
  }
  std::sort(out.begin(), out.end(), [](const TimerInfo& a, const TimerInfo& b) { return a.id < b.id; });
  return out;
}

bool ThreadQueue::timerHasProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  std::lock_guard lock(mutex_);
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
    return t.hwnd == hwnd && t.id == id && t.proc == proc && proc != nullptr;
  });
}

HWND ThreadQueue::focus() {
  std::lock_guard lock(mutex_);
  return focus_;
}
HWND ThreadQueue::active() {
  std::lock_guard lock(mutex_);
  return active_;
}
HWND ThreadQueue::capture() {
  std::lock_guard lock(mutex_);
  return capture_;
}
void ThreadQueue::setFocus(HWND h) {
  std::lock_guard lock(mutex_);
  focus_ = h;
}
void ThreadQueue::setActive(HWND h) {
  std::lock_guard lock(mutex_);
  active_ = h;
}
void ThreadQueue::setCapture(HWND h) {
  std::lock_guard lock(mutex_);
  capture_ = h;
}

void ThreadQueue::shutdown() {
  DestroyThreadWindows(threadId_);
  processSent();
  std::deque<std::shared_ptr<SentMessage>> pending;
  sim::Clock::get().change([&] {
    std::lock_guard lock(mutex_);
    alive_ = false;
    pending.swap(sent_);
    posted_.clear();
    input_.clear();
    paint_.clear();
    timers_.clear();
    // Senders still waiting get 0, as when the receiving thread dies.
    for (auto& sm : pending) sm->done.store(true);
  });
}

}  // namespace plat::wm
