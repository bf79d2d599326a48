/*
 * Keeps a mutex's owner and recursion count in step with a per-thread list of the mutexes held.
 * acquire adds to that list and the last release takes the entry out, with release, initial
 * ownership and abandonment changing the owner inside Clock::change. When a thread ends, its list
 * tells which mutexes to mark abandoned, and the next new owner's acquire reports that once.
 */
#include "platform/kernel/MutexObject.h"

#include <vector>

#include "platform/kernel/Thread.h"
#include "sim/core/Clock.h"

namespace plat {

namespace {

// The mutexes the thread owns, so that its end can abandon them.
struct OwnedMutexes {
  std::vector<std::weak_ptr<MutexObject>> list;
  // The body runs before list is destroyed, so the function can still read it.
  ~OwnedMutexes() { AbandonMutexesOfThisThread(); }
};
thread_local OwnedMutexes t_owned;

void remember(MutexObject* mutex) {
  for (const auto& w : t_owned.list) {
    if (w.lock().get() == mutex) return;
  }
  t_owned.list.push_back(mutex->weak_from_this());
}

void forget(MutexObject* mutex) {
  std::erase_if(t_owned.list, [mutex](const std::weak_ptr<MutexObject>& w) {
    auto m = w.lock();
    return !m || m.get() == mutex;
  });
}

}  // namespace

bool MutexObject::acquire(DWORD tid) {
  if (owner_ == tid) {
    ++recursion_;
    return false;
  }
  owner_ = tid;
  recursion_ = 1;
  remember(this);
  bool wasAbandoned = abandoned_;
  abandoned_ = false;
  return wasAbandoned;
}

void MutexObject::takeInitialOwnership(DWORD tid) {
  sim::Clock::get().change([&] { acquire(tid); });
}

bool MutexObject::release(DWORD tid) {
  bool owned = false;
  bool freed = false;
  sim::Clock::get().change([&] {
    if (owner_ != tid) return;
    owned = true;
    // With recursion_ at 2, one release leaves 1 and the owner stays; the next one frees it.
    if (--recursion_ == 0) {
      owner_ = 0;
      freed = true;
    }
  });
  if (freed) forget(this);
  return owned;
}

void MutexObject::abandonBy(DWORD tid) {
  if (owner_ != tid) return;
  owner_ = 0;
  recursion_ = 0;
  abandoned_ = true;
}

void AbandonMutexesOfThisThread() {
  if (t_owned.list.empty()) return;
  // Strong references keep the objects alive until abandonBy has run on them.
  std::vector<std::shared_ptr<MutexObject>> owned;
  for (const auto& w : t_owned.list) {
    if (auto m = w.lock()) owned.push_back(std::move(m));
  }
  t_owned.list.clear();
  DWORD tid = GetCurrentThreadId();
  sim::Clock::get().change([&] {
    for (const auto& m : owned) m->abandonBy(tid);
  });
}

}  // namespace plat
