// Retrieval, dispatch, posting and sending of messages.
#include <map>
#include <mutex>

#include "platform/kernel/KernelObject.h"
#include "platform/kernel/Wait.h"
#include "platform/user/InputState.h"
#include "platform/user/KeyTranslation.h"
#include "platform/user/ThreadQueue.h"
#include "platform/user/UserInternal.h"
#include "sim/core/Clock.h"

using namespace plat::wm;

namespace {

// The filter value -1 asks for messages posted to the thread itself, those with a null window.
HWND ThreadOnly() { return reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1)); }

// Null (no restriction) and -1 are filter values rather than windows and pass unchecked; other
// handles must name an existing window.
bool ValidFilterWindow(HWND hwnd) {
  if (!hwnd || hwnd == ThreadOnly()) return true;
  if (!LookupQuiet(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  return true;
}

// Book-keeping of a retrieved message: its time and position, and the WM_SETCURSOR the
// platform sends before a mouse message is handled.
void Retrieved(ThreadQueue& q, const MSG& m) {
  q.lastMessageTime = m.time;
  q.lastMessagePos = m.pt;
  if (m.hwnd && m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) {
    if (auto w = LookupQuiet(m.hwnd)) {
      // The window procedure runs here, before GetMessageA or PeekMessageA returns the mouse
      // message to its caller. The low word of lParam is the hit-test code, the high word the
      // mouse message.
      Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(HTCLIENT, static_cast<WORD>(m.message)));
    }
  }
}

// Time and cursor position are taken when the message is made, so a receiver sees the state at
// posting, not at retrieval.
MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return MSG{hwnd, msg, wParam, lParam, TickNow(), InputState::get().cursor()};
}

// Copies the handles under the table lock and releases it on return, so broadcasts run window code
// without holding the lock. A window destroyed meanwhile is caught when its handle is looked up
// again.
std::vector<HWND> TopLevels() {
  std::vector<HWND> out;
  auto lock = LockTable();
  for (auto& w : WindowTable::get().desktop().children) out.push_back(w->hwnd);
  return out;
}

}  // namespace

// Returns -1 for a null msg or a bad window, 0 for WM_QUIT and 1 otherwise. As -1 counts as true,
// a loop has to test for a result above 0.
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!ValidFilterWindow(hwnd)) return -1;
  auto q = ThreadQueue::current();
  MessageFilter f{hwnd, filterMin, filterMax};
  while (!q->peek(msg, f, true)) q->waitForWork(f);
  Retrieved(*q, *msg);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!ValidFilterWindow(hwnd)) return FALSE;
  auto q = ThreadQueue::current();
  MessageFilter f{hwnd, filterMin, filterMax};
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (!q->peek(msg, f, remove)) return FALSE;
  // Only a removed message updates the time and position and triggers WM_SETCURSOR; a mere look
  // leaves them alone. Unlike GetMessageA, WM_QUIT also yields TRUE here.
  if (remove) Retrieved(*q, *msg);
  return TRUE;
}

BOOL WaitMessage() {
  auto q = ThreadQueue::current();
  MessageFilter all;
  MSG m;
  // Looks without removing, so a message already in the queue ends the call at once and is still
  // there for the next retrieval.
  if (!q->peek(&m, all, false)) q->waitForWork(all);
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  UINT m = msg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN && m != WM_KEYUP && m != WM_SYSKEYUP) return FALSE;
  if (m == WM_KEYUP || m == WM_SYSKEYUP) return TRUE;
  InputState& in = InputState::get();
  // Ctrl counts only while Alt is up, so Ctrl+Alt combinations are translated as if Ctrl were not
  // held.
  char ch = CharForKey(static_cast<UINT>(msg->wParam), in.syncKeyDown(VK_SHIFT),
                       in.syncKeyToggled(VK_CAPITAL), in.syncKeyDown(VK_CONTROL) && !in.syncKeyDown(VK_MENU));
  if (ch) {
    UINT charMsg = m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The cast through unsigned char avoids sign extension: character 0xE4 arrives as 0xE4, not as
    // a huge value. The character is posted, so it is retrieved later than the key message that
    // produced it.
    PostMessageA(msg->hwnd, charMsg, static_cast<WPARAM>(static_cast<unsigned char>(ch)), msg->lParam);
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto q = ThreadQueue::current();
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    // Only a TIMERPROC of an armed timer is called; a forged lParam is not a code address.
    if (q->timerHasProc(msg->hwnd, msg->wParam, proc)) {
      proc(msg->hwnd, WM_TIMER, msg->wParam, TickNow());
      return 0;
    }
    if (!msg->hwnd) return 0;
  }
  if (!msg->hwnd) return 0;
  auto w = Lookup(msg->hwnd);
  // The window may have been destroyed between retrieval and dispatch; the message is then
  // dropped.
  if (!w) return 0;
  return Send(w, msg->message, msg->wParam, msg->lParam);
}

// The message carries no window, so DispatchMessageA does not deliver it; the receiving thread has
// to handle it in its own loop.
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto q = ThreadQueue::find(threadId);
  if (!q || !q->post(MakeMsg(nullptr, msg, wParam, lParam))) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null window means the calling thread's own queue, as if posted with PostThreadMessageA to
  // itself.
  if (!hwnd) {
    auto q = ThreadQueue::current();
    return q->post(MakeMsg(nullptr, msg, wParam, lParam)) ? TRUE : FALSE;
  }
  if (hwnd == HWND_BROADCAST) {
    // Each top-level window gets its own copy. Single failures are ignored, and the broadcast
    // reports TRUE regardless.
    for (HWND h : TopLevels()) PostMessageA(h, msg, wParam, lParam);
    return TRUE;
  }
  if (IsRemoteProxy(hwnd)) return RemotePost(hwnd, msg, wParam, lParam) ? TRUE : FALSE;
  auto w = Lookup(hwnd);
  if (!w || w->isDesktop) return FALSE;
  if (!w->queue || !w->queue->post(MakeMsg(hwnd, msg, wParam, lParam))) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) { ThreadQueue::current()->postQuit(exitCode); }

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    // The windows are called one after the other and their results are discarded; the caller gets
    // 0.
    for (HWND h : TopLevels()) SendMessageA(h, msg, wParam, lParam);
    return 0;
  }
  // A remote proxy accepts posted messages through RemotePost, but a send to one is refused.
  if (IsRemoteProxy(hwnd)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  auto w = Lookup(hwnd);
  if (!w) return 0;
  return Send(w, msg, wParam, lParam);
}

BOOL SendNotifyMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    for (HWND h : TopLevels()) SendNotifyMessageA(h, msg, wParam, lParam);
    return TRUE;
  }
  auto w = Lookup(hwnd);
  if (!w) return FALSE;
  // On the window's own thread the procedure runs before this returns; for another thread the
  // message is only queued and nobody waits for it.
  if (OnOwnThread(*w)) {
    CallProc(w, msg, wParam, lParam);
    return TRUE;
  }
  auto sm = std::make_shared<SentMessage>();
  sm->msg = MakeMsg(hwnd, msg, wParam, lParam);
  // InSendMessageEx reads this flag and reports ISMEX_NOTIFY to the receiver.
  sm->wantsReply = false;
  return w->queue && w->queue->postSent(sm) ? TRUE : FALSE;
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT,
                            UINT timeoutMs, DWORD_PTR* result) {
  auto w = Lookup(hwnd);
  if (!w) return 0;
  // On the same thread this is a direct call, so the timeout does not apply.
  if (OnOwnThread(*w)) {
    LRESULT r = CallProc(w, msg, wParam, lParam);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
  }
  // Shared ownership matters on a timeout: this function can return while the receiver still holds
  // the message.
  auto sm = std::make_shared<SentMessage>();
  sm->msg = MakeMsg(hwnd, msg, wParam, lParam);
  auto self = ThreadQueue::current();
  if (!w->queue || !w->queue->postSent(sm)) return 0;
  // One deadline covers the whole wait, so serving incoming sends does not extend it.
  const sim::Millis deadline = sim::Clock::get().tick() + timeoutMs;
  std::function<bool()> ready = [&] { return sm->done.load() || self->hasSent(); };
  for (;;) {
    // Sends from other threads are served while waiting; otherwise two threads sending to each
    // other would both block until their timeouts.
    self->processSent();
    if (sm->done.load()) break;
    // After an expired wait both conditions are tested once more, so a reply that came in at the
    // last moment still counts.
    if (!sim::Clock::get().wait(deadline, ready) && !sm->done.load() && !self->hasSent()) {
      SetLastError(ERROR_TIMEOUT);
      return 0;
    }
  }
  if (result) *result = static_cast<DWORD_PTR>(sm->result);
  return 1;
}

BOOL ReplyMessage(LRESULT result) {
  auto q = ThreadQueue::currentIfAny();
  if (!q || q->receiving.empty()) return FALSE;
  // The last entry is the innermost message being handled, so in nested sends the reply goes to
  // the most recent sender.
  auto sm = q->receiving.back();
  if (sm->task || sm->done.load()) return FALSE;
  sim::Clock::get().change([&] {
    // The result has to be stored before done is set, because the waiting sender reads it as soon
    // as it sees done.
    sm->result = result;
    sm->done.store(true);
  });
  return TRUE;
}

BOOL InSendMessage() {
  auto q = ThreadQueue::currentIfAny();
  return q && !q->receiving.empty() && !q->receiving.back()->task ? TRUE : FALSE;
}

DWORD InSendMessageEx(LPVOID) {
  auto q = ThreadQueue::currentIfAny();
  if (!q || q->receiving.empty() || q->receiving.back()->task) return ISMEX_NOSEND;
  auto& sm = q->receiving.back();
  if (!sm->wantsReply) return ISMEX_NOTIFY;
  // ISMEX_REPLIED is added once done is set, for instance after ReplyMessage, while the receiver
  // is still working on the message.
  return ISMEX_SEND | (sm->done.load() ? ISMEX_REPLIED : 0);
}

LONG GetMessageTime() {
  auto q = ThreadQueue::currentIfAny();
  return q ? static_cast<LONG>(q->lastMessageTime) : 0;
}

DWORD GetMessagePos() {
  auto q = ThreadQueue::currentIfAny();
  if (!q) return 0;
  // Each coordinate is cut to 16 bits: (-5, 10) becomes 0x000AFFFB. A caller must read the halves
  // as signed words to get negative positions back.
  return MAKELONG(static_cast<WORD>(q->lastMessagePos.x), static_cast<WORD>(q->lastMessagePos.y));
}

DWORD GetQueueStatus(UINT flags) { return ThreadQueue::current()->statusBits(flags); }

namespace plat {
bool ThreadHasInputWaiting() {
  const auto queue = plat::wm::ThreadQueue::currentIfAny();
  return queue && queue->hasInput();
}
}  // namespace plat

UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  static std::mutex mutex;
  static std::map<std::string, UINT> ids;
  std::string key(name);
  // Names are compared without regard to case: "MyMsg" and "MYMSG" share one id.
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The lock spans both search and insertion, so two threads registering the same name get the
  // same id.
  std::lock_guard lock(mutex);
  auto it = ids.find(key);
  if (it != ids.end()) return it->second;
  // Entries are never removed, so the map's size is the next free offset. Ids run from 0xC000 to
  // 0xFFFF, which allows 16384 names.
  UINT id = 0xC000 + static_cast<UINT>(ids.size());
  if (id > 0xFFFF) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  ids.emplace(key, id);
  return id;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                DWORD wakeMask) {
  auto q = ThreadQueue::current();
  MessageFilter all;
  // With no queue bit in wakeMask this stays false, and only the handles or the time limit end the
  // wait.
  std::function<bool()> ready = [&] { return (wakeMask & QS_ALLINPUT) && q->readyFor(all); };
  DWORD waitMs = ms;
  bool timerFirst = false;
  if (wakeMask & QS_TIMER) {
    sim::Millis due = q->nextTimerDue(all);
    if (due != sim::kForever) {
      // An overdue timer gives 0 rather than a negative time, so the wait ends without delay.
      sim::Millis left = std::max<sim::Millis>(0, due - sim::Clock::get().tick());
      // With ms 1000 and a timer due in 200, the wait is cut to 200. With ms 100 it stays 100, and
      // running out is then a real timeout.
      if (ms == INFINITE || left < static_cast<sim::Millis>(ms)) {
        waitMs = static_cast<DWORD>(left);
        timerFirst = true;
      }
    }
  }
  DWORD r = plat::WaitForObjects(handles, count, waitAll != FALSE, waitMs, &ready);
  // The shortened wait ran out because a timer fell due, which the caller must see as queue input,
  // not as WAIT_TIMEOUT.
  if (r == WAIT_TIMEOUT && timerFirst) return WAIT_OBJECT_0 + count;
  return r;
}
