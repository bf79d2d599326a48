/*
 * Tests waits, mutexes and critical sections on a virtual clock that moves only when a test drives
 * it. A test starts threads that block, schedules the signals on the clock, advances it past the
 * last due time and then compares the result and tick each thread recorded. The argument structs
 * live on the test's stack, so a test must advance far enough for its threads to end before it
 * returns. The interlocked functions at the end need neither clock nor threads.
 */
#include <atomic>
#include <ostream>
#include <vector>

#include "KernelFixture.h"
#include "platform/kernel/Kernel.h"

namespace {

// What a waiting thread saw: the wait's result and the virtual time it returned at.
struct Outcome {
  // Neither start value can come from a finished wait here, so a thread that has not returned yet
  // is recognisable.
  std::atomic<DWORD> result{0xDEAD};
  std::atomic<sim::Millis> at{-1};
};

struct WaitArgs {
  HANDLE handles[2];
  DWORD count;
  BOOL all;
  DWORD timeout;
  Outcome* out;
};

DWORD WINAPI waiter(LPVOID p) {
  auto* a = static_cast<WaitArgs*>(p);
  DWORD r = a->count == 1 ? WaitForSingleObject(a->handles[0], a->timeout)
                          : WaitForMultipleObjects(a->count, a->handles, a->all, a->timeout);
  // The time is stored before the result, so whoever sees the new result also sees its time.
  a->out->at = sim::Clock::get().tick();
  a->out->result = r;
  return 0;
}

struct SingleCase {
  const char* name;
  bool manualReset;
  sim::Millis signalAt;  // -1: never
  DWORD timeout;
  DWORD result;
  sim::Millis returnsAt;
};
// Found by the test framework, which then names the case in failure messages instead of dumping
// its bytes.
void PrintTo(const SingleCase& c, std::ostream* os) { *os << c.name; }

class SingleWait : public KernelFixture, public ::testing::WithParamInterface<SingleCase> {};

// A participant thread's wait returns exactly when the event is set or the timeout is due,
// measured on the virtual clock.
TEST_P(SingleWait, ReturnsAtTheExactVirtualTime) {
  const SingleCase& c = GetParam();
  HANDLE event = CreateEventA(nullptr, c.manualReset, FALSE, nullptr);
  Outcome out;
  WaitArgs args{{event}, 1, FALSE, c.timeout, &out};
  HANDLE thread = CreateThread(nullptr, 0, waiter, &args, 0, nullptr);
  if (c.signalAt >= 0) clock.scheduleAfter(c.signalAt, [event] { SetEvent(event); });
  // Stops one millisecond before the wait is due. For a signal at 200 the clock stands at 199 and
  // the thread must still be blocked; a case due at 0 has no such moment and skips the check.
  clock.advance(c.returnsAt > 0 ? c.returnsAt - 1 : 0);
  if (c.returnsAt > 0) {
    EXPECT_EQ(out.at.load(), -1) << "returned early";
  }
  // Goes past the latest case, which is due at 4000, so the thread has ended before its record is
  // read and its arguments go out of scope.
  clock.advance(5000);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
  EXPECT_EQ(out.result.load(), c.result);
  EXPECT_EQ(out.at.load(), c.returnsAt);
  CloseHandle(thread);
  CloseHandle(event);
}

// The signal at 499 against a timeout of 500 pins the boundary from one side. With a zero timeout
// the signal at 100 comes too late to matter.
INSTANTIATE_TEST_SUITE_P(
    Events, SingleWait,
    ::testing::Values(SingleCase{"TimesOut", false, -1, 500, WAIT_TIMEOUT, 500},
                      SingleCase{"SignalledFirst", false, 200, 500, WAIT_OBJECT_0, 200},
                      SingleCase{"SignalJustInTime", true, 499, 500, WAIT_OBJECT_0, 499},
                      SingleCase{"ZeroTimeout", true, 100, 0, WAIT_TIMEOUT, 0},
                      SingleCase{"Infinite", true, 4000, INFINITE, WAIT_OBJECT_0, 4000}),
    [](const auto& info) { return std::string(info.param.name); });

class Waits : public KernelFixture {};

TEST_F(Waits, AutoResetLetsOneWaiterThroughManualResetAll) {
  for (bool manual : {false, true}) {
    HANDLE event = CreateEventA(nullptr, manual, FALSE, nullptr);
    Outcome a, b;
    WaitArgs argsA{{event}, 1, FALSE, 1000, &a};
    WaitArgs argsB{{event}, 1, FALSE, 1000, &b};
    HANDLE ta = CreateThread(nullptr, 0, waiter, &argsA, 0, nullptr);
    HANDLE tb = CreateThread(nullptr, 0, waiter, &argsB, 0, nullptr);
    clock.scheduleAfter(100, [event] { SetEvent(event); });
    // Longer than the 1000 ms timeout, so the waiter that an auto-reset event leaves behind has
    // also returned before the locals go away.
    clock.advance(2000);
    int through = (a.result == WAIT_OBJECT_0) + (b.result == WAIT_OBJECT_0);
    EXPECT_EQ(through, manual ? 2 : 1) << (manual ? "manual" : "auto");
    // An auto-reset event is reset by the wait that took it; a manual one stays set.
    EXPECT_EQ(WaitForSingleObject(event, 0), manual ? WAIT_OBJECT_0 : static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE h : {ta, tb, event}) CloseHandle(h);
  }
}

TEST_F(Waits, MultipleAnyTakesTheLowestSignalledIndexAllWaitsForEvery) {
  HANDLE e0 = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE e1 = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  SetEvent(e1);
  HANDLE both[] = {e0, e1};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  SetEvent(e0);
  SetEvent(e1);
  // With both set the lower index wins and only e0 is reset. The event e1 stays set, which is why
  // the same call answers index 1 next.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);

  // Wait-all: returns when the second is set, and takes both.
  Outcome out;
  WaitArgs args{{e0, e1}, 2, TRUE, 10000, &out};
  HANDLE t = CreateThread(nullptr, 0, waiter, &args, 0, nullptr);
  clock.scheduleAfter(300, [e0] { SetEvent(e0); });
  clock.scheduleAfter(700, [e1] { SetEvent(e1); });
  clock.advance(1000);
  EXPECT_EQ(out.result.load(), WAIT_OBJECT_0);
  EXPECT_EQ(out.at.load(), 700);
  // A timeout here proves that the wait-all reset both events, since either one still set would
  // end this wait.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  for (HANDLE h : {t, e0, e1}) CloseHandle(h);
}

TEST_F(Waits, BadHandlesAndArgumentsFail) {
  HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  HANDLE closed = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  CloseHandle(closed);
  EXPECT_EQ(WaitForSingleObject(closed, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  HANDLE twice[] = {event, event};
  EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
  // The array has only two entries, so this count has to be refused before any handle past them is
  // read.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, twice, FALSE, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(closed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(event);
}

// Takes the mutex and returns without releasing it. The wait's result becomes the thread's exit
// code, so the test can tell that the mutex was really taken.
DWORD WINAPI takeAndEnd(LPVOID mutex) {
  return WaitForSingleObject(static_cast<HANDLE>(mutex), 0);
}

TEST_F(Waits, MutexIsRecursiveAndAThreadThatEndsOwningItAbandonsIt) {
  HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);  // owner again: recursion 2
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(ReleaseMutex(mutex));
  // Creation and the wait made two levels of ownership and two releases undid them, so a third has
  // nothing to release.
  EXPECT_FALSE(ReleaseMutex(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

  HANDLE t = CreateThread(nullptr, 0, takeAndEnd, mutex, 0, nullptr);
  clock.runUntilIdle();
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, WAIT_OBJECT_0);
  // An abandoned mutex is still handed over: this thread owns it now and has to release it.
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_ABANDONED);
  // The abandoned state is told once; the waiter owns the mutex now.
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  CloseHandle(t);
  CloseHandle(mutex);
}

struct SectionArgs {
  CRITICAL_SECTION* section;
  HANDLE never;
  std::atomic<sim::Millis> enteredAt{-1};
};

DWORD WINAPI holdWhileWaiting(LPVOID p) {
  auto* a = static_cast<SectionArgs*>(p);
  EnterCriticalSection(a->section);
  EnterCriticalSection(a->section);  // recursive
  // The event is never set, so this wait always runs its full 300 ms with the section held two
  // levels deep. Both leaves are needed before another thread can enter.
  WaitForSingleObject(a->never, 300);
  LeaveCriticalSection(a->section);
  LeaveCriticalSection(a->section);
  return 0;
}

DWORD WINAPI enterLater(LPVOID p) {
  auto* a = static_cast<SectionArgs*>(p);
  EnterCriticalSection(a->section);
  // Read while inside the section, so it is the moment of entry.
  a->enteredAt = sim::Clock::get().tick();
  LeaveCriticalSection(a->section);
  return 0;
}

// A thread blocked on a critical section does not stop the virtual clock: the holder's timed
// wait still ends at 300 ms, and the blocked thread enters right then.
TEST_F(Waits, CriticalSectionBlocksThroughTheClock) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  SectionArgs args{&section, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  HANDLE holder = CreateThread(nullptr, 0, holdWhileWaiting, &args, 0, nullptr);
  // Lets the holder enter the section and reach its wait before the main thread tries the section.
  clock.runUntilIdle();
  EXPECT_FALSE(TryEnterCriticalSection(&section));
  HANDLE second = CreateThread(nullptr, 0, enterLater, &args, 0, nullptr);
  clock.advance(1000);
  EXPECT_EQ(args.enteredAt.load(), 300);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  LeaveCriticalSection(&section);
  DeleteCriticalSection(&section);
  for (HANDLE h : {holder, second, args.never}) CloseHandle(h);
}

// Increment and decrement return the new value; the exchange, compare-exchange and exchange-add
// calls return the old one.
TEST(Interlocked, ReturnValuesFollowThePlatform) {
  LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 8), 9);  // no match: unchanged
  EXPECT_EQ(v, 9);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 9), 9);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 10), 1);
  EXPECT_EQ(v, 11);
}

}  // namespace
