// Times a page switch of a desktop program as its user sees it: from a click on a tab (or a
// page-bar button) to the last change of the window's pixels on the X server, told by the
// XDamage extension. An X client of its own; it needs only a window whose name (or class hint)
// contains a given text.
//
//   bench_page_switch <name text> <rounds> <quiet ms> <ax> <ay> <bx> <by>
//
// <name text> may be "id:<window id>" (as xwininfo prints it) for one of two windows of the
// same name.
// (ax, ay) and (bx, by) are two points in the window (its own coordinates), one on each of
// two tabs; the window shows the page of the first at the start. Odd rounds click the second
// point, even rounds the first, so every round switches page. The window is raised first.
// Before each click the pointer is moved there and the window left to settle for a pause
// longer than a double click's time, then until no damage came for <quiet ms> (the hover of
// a tab is drawn and done). The click (press and release, sent
// together through XTest) starts the clock; the last damage that follows it before <quiet ms>
// pass without any ends it. Prints one line per round, "<round> <ms> <damage events>", on
// stdout; exits 1 when the window is not there, the extensions are missing, or a click
// brings no damage within a second.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/WindowName.h"

namespace {

using Clock = std::chrono::steady_clock;

// Clicks further apart than a double click's time, as a user's tab clicks are.
constexpr int kPauseMs = 600;

// The name and the class hint together, as the script names the windows to watch.
std::string NameOf(Display* dpy, Window w) {
  std::string name = benchx::NameOf(dpy, w);
  if (const std::string cls = benchx::ClassOf(dpy, w); !cls.empty()) name += " " + cls;
  return name;
}

bool IsShownTopLevel(Display* dpy, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable && a.c_class == InputOutput &&
         !a.override_redirect;
}

// The first viewable top-level window (or a window a frame holds) named with text.
Window FindWindow(Display* dpy, Window under, const char* text, int depth) {
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, under, &root, &parent, &kids, &n)) return 0;
  Window found = 0;
  // Topmost first.
  for (unsigned i = n; i-- > 0 && !found;) {
    if (IsShownTopLevel(dpy, kids[i]) && NameOf(dpy, kids[i]).find(text) != std::string::npos) found = kids[i];
    if (!found && depth > 0) found = FindWindow(dpy, kids[i], text, depth - 1);
  }
  if (kids) XFree(kids);
  return found;
}

// The window and every window inside it: a toolkit may draw into child windows of its own.
void Collect(Display* dpy, Window w, std::vector<Window>& into) {
  into.push_back(w);
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &kids, &n)) return;
  for (unsigned i = 0; i < n; ++i) Collect(dpy, kids[i], into);
  if (kids) XFree(kids);
}

double MsSince(Clock::time_point t0, Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(t - t0).count();
}

struct Watch {
  Display* dpy;
  int damageEvent;

  // Reads events until none came for quietMs (or until limitMs passed since start); with
  // waitForFirst the quiet time starts only at the first damage. Returns the time of the last
  // damage event and how many there were.
  std::pair<Clock::time_point, int> settle(Clock::time_point start, int quietMs, int limitMs,
                                           bool waitForFirst = false) const {
    Clock::time_point last = start;
    int count = 0;
    Clock::time_point quietFrom = start;
    for (;;) {
      while (XPending(dpy) > 0) {
        XEvent e;
        XNextEvent(dpy, &e);
        if (e.type == damageEvent + XDamageNotify) {
          last = Clock::now();
          quietFrom = last;
          ++count;
        }
      }
      const Clock::time_point now = Clock::now();
      // Before the first damage only the limit counts: a busy program draws late, not never.
      const double quietLeft = waitForFirst && count == 0 ? limitMs : quietMs - MsSince(quietFrom, now);
      const double limitLeft = limitMs - MsSince(start, now);
      if (quietLeft <= 0 || limitLeft <= 0) return {last, count};
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::min(quietLeft, limitLeft)) + 1);
    }
  }
};

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: %s <window name text> <rounds> <quiet ms> <ax> <ay> <bx> <by>\n", argv[0]);
    return 2;
  }
  const char* text = argv[1];
  const int rounds = std::atoi(argv[2]);
  const int quietMs = std::atoi(argv[3]);
  const int points[2][2] = {{std::atoi(argv[4]), std::atoi(argv[5])}, {std::atoi(argv[6]), std::atoi(argv[7])}};
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "bench_page_switch: cannot open the X display\n");
    return 1;
  }
  XSetErrorHandler(&IgnoreErrors);
  int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError) ||
      !XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor)) {
    std::fprintf(stderr, "bench_page_switch: the server lacks DAMAGE or XTEST\n");
    return 1;
  }
  const Window target = std::strncmp(text, "id:", 3) == 0 ? std::strtoul(text + 3, nullptr, 0)
                                                           : FindWindow(dpy, DefaultRootWindow(dpy), text, 2);
  if (!target) {
    std::fprintf(stderr, "bench_page_switch: no window named \"%s\"\n", text);
    return 1;
  }
  std::vector<Window> watched;
  Collect(dpy, target, watched);
  for (Window w : watched) XDamageCreate(dpy, w, XDamageReportRawRectangles);
  // Another program's window may cover the tabs; the uncovered parts are drawn again before
  // the first round, in its settling.
  XRaiseWindow(dpy, target);
  XSync(dpy, False);
  const Watch watch{dpy, damageEvent};
  for (int round = 0; round < rounds; ++round) {
    const int* at = points[(round + 1) % 2];
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(dpy, target, DefaultRootWindow(dpy), at[0], at[1], &x, &y, &child);
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XFlush(dpy);
    const Clock::time_point moved = Clock::now();
    watch.settle(moved, kPauseMs, kPauseMs);
    watch.settle(Clock::now(), quietMs, 5000);
    const Clock::time_point start = Clock::now();
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    const auto [last, count] = watch.settle(start, quietMs, 1000 + quietMs, true);
    if (count == 0) {
      std::fprintf(stderr, "bench_page_switch: round %d: the click at %d,%d changed nothing\n", round + 1, at[0], at[1]);
      XCloseDisplay(dpy);
      return 1;
    }
    std::printf("%d %.3f %d\n", round + 1, MsSince(start, last), count);
    std::fflush(stdout);
  }
  XCloseDisplay(dpy);
  return 0;
}
