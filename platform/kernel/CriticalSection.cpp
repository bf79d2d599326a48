/*
 * Keeps a recursive lock whose fields change only inside Clock::change, so a test and the store
 * after it form one step. Entering and trying to enter share tryTake; the blocking form sleeps in
 * Clock::wait between attempts. Leaving gives back one level at a time.
 */
#include "platform/kernel/CriticalSection.h"

#include "platform/kernel/Thread.h"
#include "sim/core/Clock.h"

namespace {

constexpr DWORD kInitialised = 0x43534543;  // marks a section that InitializeCriticalSection saw

bool tryTake(CRITICAL_SECTION* s, DWORD tid) {
  if (s->owner == 0) {
    s->owner = tid;
    s->recursion = 1;
    return true;
  }
  // The owner gets in again at once, so nested entry cannot block on itself; each entry needs its
  // own leave.
  if (s->owner == tid) {
    ++s->recursion;
    return true;
  }
  return false;
}

}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
  sim::Clock::get().change([section] {
    section->owner = 0;
    section->recursion = 0;
    section->initialised = kInitialised;
  });
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD) {
  InitializeCriticalSection(section);
  return TRUE;
}

void EnterCriticalSection(LPCRITICAL_SECTION section) {
  DWORD tid = GetCurrentThreadId();
  sim::Clock& clock = sim::Clock::get();
  for (;;) {
    bool taken = false;
    clock.change([&] { taken = tryTake(section, tid); });
    if (taken) return;
    // Waking only means the section was seen free: another thread may take it first, so the loop
    // goes back to tryTake.
    clock.wait(sim::kForever, [section] { return section->owner == 0; });
  }
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  bool taken = false;
  DWORD tid = GetCurrentThreadId();
  sim::Clock::get().change([&] { taken = tryTake(section, tid); });
  return taken ? TRUE : FALSE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section) {
  DWORD tid = GetCurrentThreadId();
  sim::Clock::get().change([&] {
    // Leaving a section the thread does not own is a program error the platform leaves
    // undefined; ignoring it keeps the owner's hold intact.
    if (section->owner != tid) return;
    // After three entries the count goes 3, 2, 1, 0, and only the last leave frees the section.
    if (--section->recursion == 0) section->owner = 0;
  });
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
  sim::Clock::get().change([section] {
    section->owner = 0;
    section->recursion = 0;
    section->initialised = 0;
  });
}
