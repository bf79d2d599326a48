// A private X server (Xvfb) for one test suite (the suite links X11): started on a free display, checked to accept
// connections, stopped at the end. Servers started side by side (several test runs on one
// machine) can race for a display number; a start that loses is retried on another.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testsupport {

class XvfbServer {
 public:
  // Starts a server unless /usr/bin/Xvfb is missing; name() is empty when none runs.
  void start();
  void stop();
  const std::string& name() const { return name_; }

 private:
  bool startOnce();

  pid_t pid_ = -1;
  std::string name_;
};

namespace xvfbdetail {

inline bool Accepts(int number) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "/tmp/.X11-unix/X%d", number);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return ok;
}

}  // namespace xvfbdetail

inline void XvfbServer::start() {
  if (access("/usr/bin/Xvfb", X_OK) != 0) return;
  for (int attempt = 0; attempt < 5 && name_.empty(); ++attempt) {
    if (!startOnce()) stop();
  }
}

inline bool XvfbServer::startOnce() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    // -noreset: the server must not start over when a test's last client leaves, or the
    // next test's connection can fall into the reset and fail.
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return false;
  }
  // Xvfb writes its display number once it accepts clients.
  char number[16] = {};
  ssize_t n = -1;
  do {
    n = read(fds[0], number, sizeof(number) - 1);
  } while (n < 0 && errno == EINTR);
  close(fds[0]);
  if (n <= 0) return false;
  const int display = std::atoi(number);
  // The server must still be ours and answer on its socket (real time: the X server is not
  // part of the simulated machine).
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) != 0) {
      pid_ = -1;
      return false;
    }
    if (xvfbdetail::Accepts(display)) {
      const std::string name = ":" + std::to_string(display);
      // A client must get through, not only a socket connection.
      if (Display* x = XOpenDisplay(name.c_str())) {
        XCloseDisplay(x);
        name_ = name;
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

inline void XvfbServer::stop() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  pid_ = -1;
  name_.clear();
}

}  // namespace testsupport
