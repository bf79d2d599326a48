/*
 * Counts changes per top-level window and, when a screenshot folder is set, turns shows into
 * delayed PNGs. A show schedules a clock event; when it fires, the callback checks the shared
 * state and hands a capture task to the agent, which takes and writes the picture on its own
 * thread. One mutex guards the window table and the closed flag. Callbacks and tasks hold the
 * state weakly and give up once it is gone.
 */
#include "platform/display/HeadlessDisplay.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/display/ScreenshotWriter.h"
#include "platform/display/TopLevels.h"
#include "platform/kernel/ErrorOutput.h"
#include "platform/user/WinUser.h"

namespace plat::display {

// Shared with the scheduled screenshots, which may still be due after the display is gone.
struct HeadlessDisplay::State {
  // The writer is built from the options member, not the moved-from argument, so options must stay
  // declared before writer.
  explicit State(HeadlessOptions o) : options(std::move(o)), writer(options.screenshotFolder) {}

  struct Entry {
    std::uint64_t revision = 0;
    bool shown = false;
    // Stays 0 until the first show; real numbers start at 1.
    std::uint64_t order = 0;
    std::uint64_t pendingShot = 0;  // clock event id, 0 when none
  };

  HeadlessOptions options;
  ScreenshotWriter writer;
  mutable std::mutex mutex;
  std::map<HWND, Entry> windows;
  std::uint64_t nextOrder = 1;
  bool closed = false;
  std::atomic<bool> warnedWrite{false};
};

namespace {

// A folder that cannot take screenshots costs the pictures, not the run.
void WarnScreenshots(const std::string& folder, const std::string& why) {
  plat::WriteErrorLine("warning: cannot write screenshots into \"" + folder + "\" (" + why +
                       "); going on without them");
}

}  // namespace

HeadlessDisplay::HeadlessDisplay(HeadlessOptions options) : state_(std::make_shared<State>(std::move(options))) {
  InstallGdi();
  if (!state_->options.screenshotFolder.empty()) {
    std::string why;
    if (!state_->writer.prepare(&why)) {
      WarnScreenshots(state_->options.screenshotFolder, why);
      // The folder setting stays, so later shots still try to write; this flag keeps them from
      // warning a second time.
      state_->warnedWrite = true;
    }
  }
  // Windows already on screen when the display starts are shown by it too.
  std::lock_guard lock(state_->mutex);
  for (HWND hwnd : VisibleTopLevels()) {
    auto& e = state_->windows[hwnd];
    e.shown = true;
    e.order = state_->nextOrder++;
  }
}

// Once closed is set under the lock, no callback can reach the agent, which is destroyed before
// state_ because it is declared after it. Cancelling waits until the lock is released, since the
// callback takes the same mutex.
HeadlessDisplay::~HeadlessDisplay() {
  std::vector<std::uint64_t> pending;
  {
    std::lock_guard lock(state_->mutex);
    state_->closed = true;
    for (auto& [hwnd, e] : state_->windows) {
      if (e.pendingShot) pending.push_back(e.pendingShot);
    }
  }
  for (std::uint64_t id : pending) sim::Clock::get().cancel(id);
}

void HeadlessDisplay::bump(HWND root) {
  if (!root) return;
  std::lock_guard lock(state_->mutex);
  ++state_->windows[root].revision;
}

void HeadlessDisplay::windowDestroyed(HWND hwnd) {
  std::uint64_t pending = 0;
  {
    std::lock_guard lock(state_->mutex);
    auto it = state_->windows.find(hwnd);
    if (it == state_->windows.end()) return;
    pending = it->second.pendingShot;
    state_->windows.erase(it);
  }
  if (pending) sim::Clock::get().cancel(pending);
}

void HeadlessDisplay::windowShown(HWND hwnd, bool visible) {
  if (!IsTopLevel(hwnd)) {
    bump(RootOf(hwnd));
    return;
  }
  std::weak_ptr<State> weak = state_;
  std::lock_guard lock(state_->mutex);
  auto& e = state_->windows[hwnd];
  ++e.revision;
  e.shown = visible;
  if (visible && e.order == 0) e.order = state_->nextOrder++;
  // Shows within the settle time share one shot: with 500 ms, a window shown at 0, hidden at 100
  // and shown again at 300 is captured once, at about 500, because hiding leaves the event in
  // place.
  if (!visible || state_->options.screenshotFolder.empty() || e.pendingShot) return;
  // The shot waits for the window's first paints; a window hidden meanwhile is not written.
  const DisplayAgent* agent = &agent_;
  e.pendingShot = sim::Clock::get().scheduleAfter(state_->options.settleMs, [weak, hwnd, agent] {
    auto state = weak.lock();
    if (!state) return;
    {
      std::lock_guard lock(state->mutex);
      auto it = state->windows.find(hwnd);
      if (state->closed || it == state->windows.end()) return;
      // Cleared before the shown test, so a window hidden by now can get a new shot at its next
      // show.
      it->second.pendingShot = 0;
      if (!it->second.shown) return;
      // The agent lives as long as the display, which marks the state closed first.
      agent->run([weak, hwnd] {
        auto s = weak.lock();
        if (!s || !IsWindowVisible(hwnd)) return;
        // The mutex is not held here, so display callbacks raised while the window paints can take
        // it.
        const RgbaImage image = CaptureWindow(hwnd);
        if (s->writer.write(hwnd, image).empty() && !image.empty() && !s->warnedWrite.exchange(true)) {
          WarnScreenshots(s->options.screenshotFolder, "a file could not be written");
        }
      });
    }
  });
}

void HeadlessDisplay::windowMoved(HWND hwnd, const RECT&) { bump(RootOf(hwnd)); }

void HeadlessDisplay::windowInvalidated(HWND hwnd, const RECT&) { bump(RootOf(hwnd)); }

void HeadlessDisplay::windowTextChanged(HWND hwnd) { bump(RootOf(hwnd)); }

RgbaImage HeadlessDisplay::image(HWND hwnd) const {
  if (!IsTopLevel(hwnd)) return {};
  return CaptureWindow(hwnd);
}

std::uint64_t HeadlessDisplay::revision(HWND hwnd) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->windows.find(hwnd);
  return it == state_->windows.end() ? 0 : it->second.revision;
}

std::vector<HWND> HeadlessDisplay::shownWindows() const {
  std::vector<std::pair<std::uint64_t, HWND>> ordered;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& [hwnd, e] : state_->windows) {
      if (e.shown) ordered.emplace_back(e.order, hwnd);
    }
  }
  // Hiding keeps the order number, so a window shown again returns to its old place.
  std::sort(ordered.begin(), ordered.end());
  std::vector<HWND> out;
  for (const auto& [order, hwnd] : ordered) out.push_back(hwnd);
  return out;
}

std::vector<std::string> HeadlessDisplay::screenshots() const { return state_->writer.written(); }

}  // namespace plat::display
