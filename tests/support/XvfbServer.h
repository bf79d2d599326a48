// A private X server (Xvfb) for one test suite (the suite links X11): started on a display
// nobody else uses, checked to be ours and to accept connections, stopped at the end.
// Servers started side by side (several test runs on one machine, other people's servers)
// must never share a display: a server left to pick the first free number itself races with
// the others for the same low numbers and can end up answering on another's display. So each
// start takes a random number far above the usual ones, and the server must hold that
// display's lock file (/tmp/.X<n>-lock, which names its process) before we use it; a start
// that loses is retried on another number.
#pragma once

#include <signal.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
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

// True when the display's lock file names process pid (the server that holds the display).
inline bool HeldBy(int number, pid_t pid) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  long holder = 0;
  return static_cast<bool>(lock >> holder) && holder == static_cast<long>(pid);
}

// A display number in 1000..29999, away from the numbers desktops and first-free searches use.
inline int RandomDisplay() {
  static std::mt19937 pick(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  return std::uniform_int_distribution<int>(1000, 29999)(pick);
}

}  // namespace xvfbdetail

inline void XvfbServer::start() {
  if (access("/usr/bin/Xvfb", X_OK) != 0) return;
  for (int attempt = 0; attempt < 10 && name_.empty(); ++attempt) {
    if (!startOnce()) stop();
  }
}

inline bool XvfbServer::startOnce() {
  const int display = xvfbdetail::RandomDisplay();
  // Appended rather than added to a literal: GCC 12 warns falsely about the sum when inlined.
  std::string name = ":";
  name.append(std::to_string(display));
  pid_ = fork();
  if (pid_ == 0) {
    // Not -displayfd: a server started so takes no lock file, which is how two of them end
    // up on one display. A named display is locked, and the server ends when it is taken.
    // -noreset: by default the server resets when its last client leaves and refuses
    // connections meanwhile, so a test opening the display right after the previous test
    // closed its own would fail now and then.
    execl("/usr/bin/Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid_ < 0) return false;
  // Until the server holds the display's lock and a client gets through (real time: the X
  // server is not part of the simulated machine; a loaded machine may take seconds).
  for (int i = 0; i < 1500; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) != 0) {
      pid_ = -1;
      return false;
    }
    if (xvfbdetail::HeldBy(display, pid_) && xvfbdetail::Accepts(display)) {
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
