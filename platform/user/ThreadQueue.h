// A thread's message queue, its timers and its input state (focus, active window, capture).
//
// Retrieval order, as on the platform: messages sent from other threads (handled at once),
// posted messages in order, WM_QUIT once no posted message is left, input, WM_PAINT while a
// window of the thread has an update region, WM_TIMER for due timers.
//
// Locking: the state that other threads change (the queues, quit, paint list) is guarded by
// mutex_ and changed only inside sim::Clock::change, so a waiting thread's ready() (run under
// the clock's lock) sees every change. Order: table lock -> clock -> mutex_.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/user/MessageFilter.h"
#include "platform/user/SentMessage.h"
#include "platform/user/Timer.h"
#include "platform/user/UserSeams.h"

namespace plat::wm {

class ThreadQueue {
 public:
  // The calling thread's queue, made on first use (the thread then takes part in the clock).
  static std::shared_ptr<ThreadQueue> current();
  static std::shared_ptr<ThreadQueue> currentIfAny();
  static std::shared_ptr<ThreadQueue> find(DWORD threadId);
  static void markParticipant();
  static void releaseCurrent();

  explicit ThreadQueue(DWORD threadId) : threadId_(threadId) {}
  DWORD threadId() const { return threadId_; }

  // From any thread. false once the thread has ended.
  bool post(const MSG& msg);
  bool postInput(const MSG& msg);
  bool postSent(const std::shared_ptr<SentMessage>& sent);
  void postQuit(int exitCode);
  void markPaint(HWND hwnd);
  void unmarkPaint(HWND hwnd);
  void purgeWindow(HWND hwnd);
  bool hasSent();

  // Owner thread only.
  // Handles every message other threads sent; true when one was handled.
  bool processSent();
  bool peek(MSG* out, const MessageFilter& filter, bool remove);
  // Blocks until something the filter takes may be there, a sent message arrived, or a
  // timer the filter takes is due.
  void waitForWork(const MessageFilter& filter);
  // Deadline of the next timer the filter takes (sim::kForever when none).
  sim::Millis nextTimerDue(const MessageFilter& filter);
  // Evaluated under the clock's lock (see sim::Clock::wait).
  bool readyFor(const MessageFilter& filter);
  DWORD statusBits(UINT flags);
  bool hasInput();

  UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc,
                    ULONG tolerance = TIMERV_DEFAULT_COALESCING);
  bool killTimer(HWND hwnd, UINT_PTR id);
  void killTimersOf(HWND hwnd);
  std::vector<TimerInfo> timersOf(HWND hwnd);
  bool timerHasProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);

  // Input state of the thread.
  HWND focus();
  HWND active();
  HWND capture();
  void setFocus(HWND h);
  void setActive(HWND h);
  void setCapture(HWND h);

  // The cross-thread sends this thread is handling, innermost last.
  std::vector<std::shared_ptr<SentMessage>> receiving;
  DWORD lastMessageTime = 0;
  POINT lastMessagePos{0, 0};

  // Thread end: destroys the thread's windows, answers pending senders, refuses new work.
  void shutdown();

 private:
  bool anyLocked(const MessageFilter& filter) const;
  // The first tick near `natural` - at most `tolerance` after it, or a system tick before it -
  // on which another timer of the thread fires if it goes on with its period; `natural`
  // itself when none does.
  sim::Millis coalescedDueLocked(const Timer* self, sim::Millis now, sim::Millis natural, UINT elapse,
                                 UINT tolerance) const;
  bool enqueue(std::deque<MSG>& q, const MSG& msg);

  DWORD threadId_;
  std::mutex mutex_;
  bool alive_ = true;
  std::deque<MSG> posted_;
  std::deque<MSG> input_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  bool quit_ = false;
  int quitCode_ = 0;
  std::vector<HWND> paint_;
  std::vector<Timer> timers_;
  std::uint64_t timerSerial_ = 0;
  UINT_PTR nextThreadTimerId_ = 0x7FFF0001;
  DWORD changedBits_ = 0;
  HWND focus_ = nullptr;
  HWND active_ = nullptr;
  HWND capture_ = nullptr;
};

}  // namespace plat::wm
