/*
 * Tests named kernel objects within one process and between processes. A Probe starts a helper
 * program on a given machine root, reads its one-line verdict from a pipe, and keeps the helper's
 * handle open until its standard input is closed. The tests check that verdict, or GetLastError in
 * this process, while handles open and close on either side. The machine root decides which
 * processes share names.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "KernelFixture.h"
#include "platform/kernel/Kernel.h"

extern char** environ;

namespace {

// A second process on the same machine root holding a named mutex.
class Probe {
 public:
  // Both pipes are close-on-exec, so the helper gets only the copies made on descriptors 0 and 1.
  // Otherwise a probe started later would inherit the write end of an earlier probe's input, and
  // closing it here would no longer end that input.
  Probe(const std::filesystem::path& root, const char* name) {
    int in[2], out[2];
    EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string rootText = root.string();
    char* argv[] = {const_cast<char*>(KERNEL_MUTEX_PROBE), rootText.data(),
                    const_cast<char*>(name), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, KERNEL_MUTEX_PROBE, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // Only the parent's ends stay open, so answer() meets end of file if the helper dies without
    // writing a newline.
    stdin_ = in[1];
    stdout_ = out[0];
  }
  // "first", "exists" or "error N".
  std::string answer() {
    // Blocks until the helper has reported, so its create attempt is over once this returns. End
    // of file or a read error gives whatever was collected, possibly an empty string.
    std::string line;
    char c;
    while (::read(stdout_, &c, 1) == 1 && c != '\n') line.push_back(c);
    return line;
  }
  // Lets the probe close its handle and end.
  void release() {
    // The close must come before waitpid, since the helper lives until its input ends. Resetting
    // both members makes a second call, such as the destructor's after an explicit release(), do
    // nothing.
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }
  ~Probe() {
    release();
    ::close(stdout_);
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
};

class NamedMutex : public KernelFixture {};

TEST_F(NamedMutex, SecondCreateInProcessOpensTheSameMutex) {
  SetLastError(ERROR_ALREADY_EXISTS);  // a stale error must not look like a second instance
  HANDLE first = CreateMutexA(nullptr, FALSE, "KEVA2");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE second = CreateMutexA(nullptr, TRUE, "KEVA2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_NE(first, second);
  // bInitialOwner is ignored for an existing mutex: nobody owns it.
  EXPECT_FALSE(ReleaseMutex(second));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, "KEVA2");
  EXPECT_NE(opened, nullptr);
  CloseHandle(opened);
  CloseHandle(first);
  CloseHandle(second);
  // With every handle closed the name is free again.
  HANDLE again = CreateMutexA(nullptr, FALSE, "KEVA2");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(again);
  EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, "KEVA2"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(NamedMutex, NamesAreOneNamespaceAcrossTypes) {
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, "Shared");
  ASSERT_NE(event, nullptr);
  // No handle can be given for an object of another type, so the error is not
  // ERROR_ALREADY_EXISTS.
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Shared"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Bad\\Name"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // "Local\" is the namespace every name is in already.
  HANDLE local = CreateEventA(nullptr, TRUE, FALSE, "Local\\Shared");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(local);
  CloseHandle(event);
}

TEST_F(NamedMutex, AnotherProcessSeesTheNameWhileAHandleIsOpen) {
  HANDLE mine = CreateMutexA(nullptr, FALSE, "KEVA2");
  ASSERT_NE(mine, nullptr);
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  {
    // The scope ends this probe before the next one starts; a helper still holding the mutex would
    // make `after` answer "exists".
    Probe other(root_, "KEVA2");
    EXPECT_EQ(other.answer(), "exists");
  }
  CloseHandle(mine);
  Probe after(root_, "KEVA2");
  EXPECT_EQ(after.answer(), "first");
  // And the other way round: while the probe holds it, this process is the second.
  HANDLE late = CreateMutexA(nullptr, FALSE, "KEVA2");
  EXPECT_NE(late, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, "KEVA2");
  EXPECT_NE(opened, nullptr);
  CloseHandle(opened);
  CloseHandle(late);
  // release() returns after the helper has exited, so its handle is gone before the next create.
  after.release();
  HANDLE alone = CreateMutexA(nullptr, FALSE, "KEVA2");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  CloseHandle(alone);
}

TEST_F(NamedMutex, ExactlyOneOfRacingProcessesIsFirst) {
  for (int round = 0; round < 5; ++round) {
    // All three probes live to the end of the round, so the winner still holds the mutex while the
    // others try. Their destructors then free "Race" for the next round.
    Probe a(root_, "Race");
    Probe b(root_, "Race");
    Probe c(root_, "Race");
    std::string answers[] = {a.answer(), b.answer(), c.answer()};
    int firsts = 0;
    for (const auto& s : answers) {
      EXPECT_TRUE(s == "first" || s == "exists") << s;
      firsts += s == "first";
    }
    EXPECT_EQ(firsts, 1) << "round " << round;
  }
}

TEST_F(NamedMutex, MachineRootsAreSeparateMachines) {
  HANDLE mine = CreateMutexA(nullptr, FALSE, "KEVA2");
  ASSERT_NE(mine, nullptr);
  // Lies inside root_, so TearDown removes it along with the rest.
  std::filesystem::path otherRoot = root_ / "other-machine";
  std::filesystem::create_directories(otherRoot);
  Probe other(otherRoot, "KEVA2");
  EXPECT_EQ(other.answer(), "first");
  CloseHandle(mine);
}

}  // namespace
