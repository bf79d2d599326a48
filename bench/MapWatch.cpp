// Starts a program on an X server and reports when its first top-level window whose name
// (or class hint) contains a given text is mapped: the start time of a desktop program as its
// user sees it.
//
//   bench_map_watch <name text> <timeout ms> <program> [args...]
//
// Prints "<milliseconds> <pid>" on stdout once the window is mapped and leaves the program
// running (its stdout joined to our stderr) (the caller measures it further and ends it); exits 1 on timeout (the program is
// killed then) or when the server cannot be opened. Watching is event-driven (the root's
// structure events), so the watcher itself costs the program no time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/WindowName.h"

namespace {

using benchx::ClassOf;
using benchx::NameOf;

// The client window inside a window manager's frame, or w itself.
bool NamedWithin(Display* dpy, Window w, const char* text, int depth) {
  if (NameOf(dpy, w).find(text) != std::string::npos) return true;
  if (ClassOf(dpy, w).find(text) != std::string::npos) return true;
  if (depth == 0) return false;
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return false;
  bool found = false;
  for (unsigned i = 0; i < n && !found; ++i) found = NamedWithin(dpy, kids[i], text, depth - 1);
  if (kids) XFree(kids);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <window name text> <timeout ms> <program> [args...]\n", argv[0]);
    return 2;
  }
  const char* text = argv[1];
  const long timeoutMs = std::strtol(argv[2], nullptr, 10);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "bench_map_watch: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(&IgnoreErrors);
  const Window root = DefaultRootWindow(dpy);
  XSelectInput(dpy, root, SubstructureNotifyMask);
  XSync(dpy, False);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    // The program's own output goes where ours would go to the terminal, not into our
    // stdout: a caller reading our one line through a pipe waits for the pipe's end, which
    // never comes while the program (it outlives us) holds the pipe open.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    execvp(argv[3], argv + 3);
    std::perror("bench_map_watch: exec");
    _exit(127);
  }
  const auto deadline = start + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(dpy) > 0) {
      XEvent e;
      XNextEvent(dpy, &e);
      if (e.type != MapNotify || e.xmap.override_redirect) continue;
      if (!NamedWithin(dpy, e.xmap.window, text, 2)) continue;
      const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      std::printf("%.1f %d\n", ms, static_cast<int>(child));
      std::fflush(stdout);
      XCloseDisplay(dpy);
      return 0;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  std::fprintf(stderr, "bench_map_watch: no window named \"%s\" within %ld ms\n", text, timeoutMs);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(dpy);
  return 1;
}
