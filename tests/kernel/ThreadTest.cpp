/*
 * Checks the life of created threads: identifiers, suspension, exit codes, and how their sleeps
 * take part in the virtual clock. Tests start a thread, let it work through clock.runUntilIdle(),
 * then wait on its handle before reading results. The wait also matters because the threads use
 * data owned by the test.
 */
#include <atomic>
#include <ostream>

#include "KernelFixture.h"
#include "platform/kernel/Kernel.h"

namespace {

struct ExitCase {
  const char* name;
  DWORD code;
  bool viaExitThread;
};
void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

// Ends the thread from a nested call, so the exit code cannot come from body()'s return value.
void endDeepInside(DWORD code) { ExitThread(code); }

DWORD WINAPI body(LPVOID p) {
  auto* c = static_cast<const ExitCase*>(p);
  if (c->viaExitThread) {
    endDeepInside(c->code);
    return 0xBAD;  // not reached
  }
  return c->code;
}

class ThreadExit : public KernelFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ThreadExit, HandleIsSignalledWithTheExitCode) {
  const ExitCase& c = GetParam();
  DWORD id = 0;
  // Starting suspended makes the STILL_ACTIVE check certain; a running thread could already have
  // finished.
  HANDLE t = CreateThread(nullptr, 0, body, const_cast<ExitCase*>(&c), CREATE_SUSPENDED, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  clock.runUntilIdle();  // suspended: nothing happens, and the clock is not held up
  EXPECT_EQ(WaitForSingleObject(t, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  // Returns the previous suspend count: 1 here, so it drops to 0 and the thread runs.
  EXPECT_EQ(ResumeThread(t), 1u);
  clock.runUntilIdle();
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, c.code);
  EXPECT_TRUE(CloseHandle(t));
  EXPECT_FALSE(GetExitCodeThread(t, &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

INSTANTIATE_TEST_SUITE_P(Codes, ThreadExit,
                         ::testing::Values(ExitCase{"Zero", 0, false},
                                           ExitCase{"Returned", 42, false},
                                           ExitCase{"AllOnes", 0xFFFFFFFFu, false},
                                           ExitCase{"ExitThread", 7, true}),
                         [](const auto& info) { return std::string(info.param.name); });

DWORD WINAPI reportId(LPVOID p) {
  *static_cast<DWORD*>(p) = GetCurrentThreadId();
  return 0;
}

TEST_F(ThreadExit, IdsAndPseudoHandles) {
  DWORD seen = 0, given = 0;
  HANDLE t = CreateThread(nullptr, 0, reportId, &seen, 0, &given);
  clock.runUntilIdle();
  WaitForSingleObject(t, INFINITE);
  EXPECT_EQ(seen, given);
  EXPECT_EQ(given % 4, 0u);
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
  EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)));
  // Closing the pseudo handle succeeds and has no effect.
  EXPECT_TRUE(CloseHandle(GetCurrentProcess()));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  CloseHandle(t);
}

// A created thread takes part in the clock: a driver's advance waits for its work.
TEST_F(ThreadExit, ClockWaitsForACreatedThreadsWork) {
  // Atomic because the created thread increments it while the test's thread reads it.
  std::atomic<int> steps{0};
  HANDLE t = plat::CreateThreadFn(
      [&steps] {
        for (int i = 0; i < 3; ++i) {
          Sleep(100);
          ++steps;
        }
        return DWORD{3};
      },
      0, nullptr);
  clock.runUntilIdle();
  EXPECT_EQ(steps.load(), 3);
  // A zero timeout succeeds only if the thread had already ended when runUntilIdle() returned.
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
  // Three sleeps of 100 ms put the clock at 300 or later.
  EXPECT_GE(clock.tick(), 300);
  CloseHandle(t);
}

}  // namespace
