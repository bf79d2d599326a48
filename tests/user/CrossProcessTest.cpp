// FindWindow and PostMessage between two real processes on the same machine root, and a
// post refused because it comes from another user.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "UiThread.h"
#include "UserTestSupport.h"
#include "platform/user/RemoteWindows.h"
#include "sim/core/MachineRoot.h"

namespace usertest {
namespace {

std::mutex g_mutex;
std::condition_variable g_cv;
std::vector<WPARAM> g_received;

LRESULT CALLBACK TargetProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP + 9 || msg == WM_COMMAND) {
    std::lock_guard lock(g_mutex);
    g_received.push_back(wParam);
    g_cv.notify_all();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Runs the peer program; returns its exit status. The peer runs on the real clock of its
// own process, so this waits in real time for a real process.
int RunPeer(const std::vector<std::string>& args, bool asNobody = false) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (asNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(90);
    std::vector<char*> argv;
    std::string path = USER_PEER_PATH;
    argv.push_back(path.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(91);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path OurSocket() {
  return sim::MachineRoot::folder("run/sockets") / (std::to_string(::getpid()) + ".sock");
}

// A socket whose mode was opened to everyone (by hand, or by a umask of the past): the uid
// check is what then keeps other users out.
void OpenOurSocketToEveryone() { ASSERT_EQ(::chmod(OurSocket().c_str(), 0666), 0); }

// A connection of our own user that sends nothing and stays open.
int SilentConnection() {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = OurSocket().string();
  if (fd < 0 || path.size() >= sizeof addr.sun_path) return -1;
  std::strcpy(addr.sun_path, path.c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool WaitReceived(size_t count) {
  std::unique_lock lock(g_mutex);
  return g_cv.wait_for(lock, std::chrono::seconds(60), [&] { return g_received.size() >= count; });
}

class CrossProcessTest : public VirtualClockTest {
 protected:
  void SetUp() override {
    VirtualClockTest::SetUp();
    g_received.clear();
    ui_ = std::make_unique<UiThread>();
    ui_->run([this] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = TargetProc;
      wc.lpszClassName = "CrossTarget";
      RegisterClassA(&wc);
      target_ = CreateWindowExA(0, "CrossTarget", "Cross process target", WS_POPUP, 0, 0, 10, 10,
                                nullptr, nullptr, nullptr, nullptr);
    });
    ASSERT_TRUE(plat::StartRemoteListener());
    plat::ClearRemoteRefusalLog();
  }
  void TearDown() override {
    ui_->run([this] { DestroyWindow(target_); });
    ui_.reset();
    VirtualClockTest::TearDown();
  }
  std::unique_ptr<UiThread> ui_;
  HWND target_ = nullptr;
};

TEST_F(CrossProcessTest, APeerFindsOurWindowAndPostsToIt) {
  EXPECT_EQ(RunPeer({"post", "Cross process target", std::to_string(WM_APP + 9), "4242"}), 0);
  ASSERT_TRUE(WaitReceived(1));
  sim::Clock::get().runUntilIdle();
  EXPECT_EQ(g_received, std::vector<WPARAM>{4242});
  // The single-instance request: WM_COMMAND with a command id and lParam 0.
  EXPECT_EQ(RunPeer({"post", "Cross process target", std::to_string(WM_COMMAND), "32771"}), 0);
  ASSERT_TRUE(WaitReceived(2));
  EXPECT_EQ(g_received.back(), 32771u);
  EXPECT_EQ(RunPeer({"post", "No such caption", "1024", "1"}), 2);
}

TEST_F(CrossProcessTest, WeFindAPeersWindowPostToItAndSeeItGo) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    std::string path = USER_PEER_PATH;
    ::execl(path.c_str(), path.c_str(), "serve", "Peer window", static_cast<char*>(nullptr));
    ::_exit(91);
  }
  ::close(fds[1]);
  FILE* out = ::fdopen(fds[0], "r");
  char line[128] = "";
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_EQ(std::string(line).rfind("ready", 0), 0u);
  HWND peer = FindWindowA("UserPeerWindow", "peer WINDOW");
  ASSERT_NE(peer, nullptr);
  EXPECT_TRUE(IsWindow(peer));
  char text[32];
  EXPECT_EQ(GetWindowTextA(peer, text, sizeof text), 11);
  EXPECT_STREQ(text, "Peer window");
  EXPECT_EQ(SendMessageA(peer, WM_APP + 1, 0, 0), 0);  // only posting reaches another process
  EXPECT_TRUE(PostMessageA(peer, WM_APP + 3, 77, 0));
  ASSERT_NE(std::fgets(line, sizeof line, out), nullptr);
  EXPECT_EQ(std::string(line), "got " + std::to_string(WM_APP + 3) + " 77\n");
  std::fclose(out);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_FALSE(IsWindow(peer));
  EXPECT_FALSE(PostMessageA(peer, WM_APP + 3, 0, 0));
  EXPECT_EQ(FindWindowA("UserPeerWindow", nullptr), nullptr);
}

TEST_F(CrossProcessTest, PostsCarryingPointersAreRefused) {
  auto self = std::to_string(::getpid());
  auto hwnd = std::to_string(reinterpret_cast<ULONG_PTR>(target_));
  EXPECT_EQ(RunPeer({"post-direct", self, hwnd, std::to_string(WM_SETTEXT), "0"}), 0);
  EXPECT_EQ(RunPeer({"post-direct", self, hwnd, std::to_string(WM_APP + 9), "5"}), 0);
  ASSERT_TRUE(WaitReceived(1));
  EXPECT_EQ(g_received, std::vector<WPARAM>{5});
  auto refused = plat::RemoteRefusalLog();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("pointer"), std::string::npos);
}

TEST_F(CrossProcessTest, PostsFromAnotherUserAreRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  struct stat st {};
  ASSERT_EQ(::stat(OurSocket().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the socket is our user's own";
  auto self = std::to_string(::getpid());
  auto hwnd = std::to_string(reinterpret_cast<ULONG_PTR>(target_));
  // Another user cannot connect at all: the post is not sent (status 3).
  EXPECT_EQ(RunPeer({"post-direct", self, hwnd, std::to_string(WM_APP + 9), "12"}, true), 3);
  EXPECT_TRUE(plat::RemoteRefusalLog().empty());
  // With the socket open to everyone, the uid check refuses the connection before reading
  // it. The listener may close it before or after the peer's send, so the peer's own status
  // says nothing; what arrives does.
  OpenOurSocketToEveryone();
  RunPeer({"post-direct", self, hwnd, std::to_string(WM_APP + 9), "13"}, true);
  // Our own post after it shows the listener has handled the other user's connection.
  EXPECT_EQ(RunPeer({"post-direct", self, hwnd, std::to_string(WM_APP + 9), "14"}), 0);
  ASSERT_TRUE(WaitReceived(1));
  EXPECT_EQ(g_received, std::vector<WPARAM>{14});
  auto refused = plat::RemoteRefusalLog();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].rfind("uid 65534", 0), 0u) << refused[0];
}


TEST_F(CrossProcessTest, AnotherUsersSilentConnectionsNeitherDelayOurPostsNorGrowTheLog) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
  constexpr int kHeld = 200;
  int toPeer[2];
  int fromPeer[2];
  ASSERT_EQ(::pipe(toPeer), 0);
  ASSERT_EQ(::pipe(fromPeer), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(toPeer[0], 0);
    ::dup2(fromPeer[1], 1);
    ::close(toPeer[1]);
    ::close(fromPeer[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
    std::string path = USER_PEER_PATH;
    ::execl(path.c_str(), path.c_str(), "hold", std::to_string(::getppid()).c_str(),
            std::to_string(kHeld).c_str(), static_cast<char*>(nullptr));
    ::_exit(91);
  }
  ::close(toPeer[0]);
  ::close(fromPeer[1]);
  OpenOurSocketToEveryone();
  // A listener that read before asking who is there would sit on each silent connection.
  pollfd ready{fromPeer[0], POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 30000), 1) << "the other user's connections were not taken";
  char line[16] = "";
  ASSERT_GT(::read(fromPeer[0], line, sizeof line - 1), 0);
  EXPECT_EQ(std::string(line), "held\n");

  auto self = std::to_string(::getpid());
  auto hwnd = std::to_string(reinterpret_cast<ULONG_PTR>(target_));
  EXPECT_EQ(RunPeer({"post-direct", self, hwnd, std::to_string(WM_APP + 9), "21"}), 0);
  ASSERT_TRUE(WaitReceived(1));
  EXPECT_EQ(g_received, std::vector<WPARAM>{21});
  EXPECT_EQ(plat::wm::RemoteWindows::get().refusalCount(), static_cast<std::uint64_t>(kHeld));
  EXPECT_LE(plat::RemoteRefusalLog().size(), 64u);

  ::close(toPeer[1]);
  ::close(fromPeer[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}


// Clients of our own user that connect and say nothing: each has its own second, and none
// holds up the others, also when there are more of them than are read at once.
TEST_F(CrossProcessTest, SilentConnectionsOfOurOwnUserDelayNoOtherPost) {
  constexpr int kSilent = 24;
  std::vector<int> silent;
  for (int i = 0; i < kSilent; ++i) {
    const int fd = SilentConnection();
    ASSERT_GE(fd, 0) << i;
    silent.push_back(fd);
  }
  auto self = std::to_string(::getpid());
  auto hwnd = std::to_string(reinterpret_cast<ULONG_PTR>(target_));
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(RunPeer({"post-direct", self, hwnd, std::to_string(WM_APP + 9), "31"}), 0);
  ASSERT_TRUE(WaitReceived(1));
  const auto waited = std::chrono::steady_clock::now() - before;
  EXPECT_EQ(g_received, std::vector<WPARAM>{31});
  // One silent connection after another would hold the post for kSilent seconds; side by
  // side they cost it nothing (the bound leaves room for a slow machine).
  EXPECT_LT(waited, std::chrono::seconds(kSilent / 4)) << "the post waited behind the silent connections";
  for (const int fd : silent) ::close(fd);
}

// A window built with many popups (one per drop-down list) rewrites the list once, when its
// thread next waits, not once per popup; what a peer finds then is the whole set.
TEST_F(CrossProcessTest, ManyWindowsMadeAtOnceAreWrittenOnceWhenTheThreadWaits) {
  const auto windows = sim::MachineRoot::folder("run/windows");
  const std::string ours = std::to_string(::getpid()) + ".txt";
  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, windows.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  std::vector<HWND> made;
  ui_->run([&] {
    for (int i = 0; i < 40; ++i) {
      made.push_back(CreateWindowExA(0, "CrossTarget", ("popup " + std::to_string(i)).c_str(),
                                     WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    }
    SetWindowTextA(made.back(), "Last popup");
  });
  ui_->run([] {});  // the thread has waited for messages since
  int writes = 0;
  alignas(inotify_event) char buf[4096];
  for (ssize_t n; (n = ::read(watch, buf, sizeof buf)) > 0;) {
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      if (e->len > 0 && ours == e->name && (e->mask & IN_MOVED_TO)) ++writes;
      p += sizeof(inotify_event) + e->len;
    }
  }
  ::close(watch);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(RunPeer({"post", "Last popup", std::to_string(WM_APP + 9), "7"}), 0);
  EXPECT_EQ(RunPeer({"post", "popup 0", std::to_string(WM_APP + 9), "8"}), 0);
  ASSERT_TRUE(WaitReceived(2));
  ui_->run([&] {
    for (HWND h : made) DestroyWindow(h);
  });
}

// What a killed program leaves behind: its window list and its socket. A later start must not
// take them for a running program, also when the pid has since gone to another process.
TEST_F(CrossProcessTest, ListsLeftByAGoneProcessAreNotFoundAndAreRemoved) {
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const pid_t other = ::fork();  // a live process that never wrote a list
  if (other == 0) {
    ::close(hold[1]);
    char c;
    while (::read(hold[0], &c, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(hold[0]);
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);

  struct Case {
    const char* what;
    pid_t pid;
    std::string firstLine;
  };
  const Case cases[] = {
      {"process gone", gone, "#start 1"},
      {"pid now another process", other, "#start 1"},
      {"list without its writer's start", other, ""},
  };
  const auto windows = sim::MachineRoot::folder("run/windows");
  const auto sockets = sim::MachineRoot::folder("run/sockets");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = windows / (std::to_string(c.pid) + ".txt");
    const auto socket = sockets / (std::to_string(c.pid) + ".sock");
    std::ofstream(list) << (c.firstLine.empty() ? "" : c.firstLine + "\n")
                        << "4660\tStaleWindow\tStale caption\n";
    std::ofstream(socket) << "";
    EXPECT_EQ(FindWindowA("StaleWindow", nullptr), nullptr);
    EXPECT_EQ(FindWindowA(nullptr, "Stale caption"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(list));
    EXPECT_FALSE(std::filesystem::exists(socket));
  }
  ::close(hold[1]);
  ::waitpid(other, nullptr, 0);
}

}  // namespace
}  // namespace usertest
