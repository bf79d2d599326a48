#include "platform/display/DisplayAgent.h"

#include "platform/display/TopLevels.h"
#include "platform/user/User.h"

namespace plat::display {

namespace {

constexpr char kClassName[] = "SkyletDisplayAgent";
constexpr UINT kRunMessage = WM_APP + 0x5D1;

}  // namespace

DisplayAgent::DisplayAgent() : tasks_(std::make_shared<Tasks>()) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = &DisplayAgent::proc;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);  // fails harmlessly when an earlier agent registered it
  hwnd_ = CreateWindowExA(0, kClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // The window keeps the queue alive for as long as it can be dispatched to.
  if (hwnd_) SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new std::shared_ptr<Tasks>(tasks_)));
}

DisplayAgent::~DisplayAgent() {
  // The window lets go of the queue as it is destroyed (WM_NCDESTROY), also when its thread's
  // windows were destroyed before the agent.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
  std::lock_guard lock(tasks_->mutex);
  tasks_->queue.clear();
}

bool DisplayAgent::run(std::function<void()> task) const {
  if (!hwnd_ || !task) return false;
  {
    std::lock_guard lock(tasks_->mutex);
    tasks_->queue.push_back(std::move(task));
  }
  return PostMessageA(hwnd_, kRunMessage, 0, 0) != FALSE;
}

bool DisplayAgent::postMove(HWND target, int x, int y) const {
  return run([target, x, y] {
    // Only windows the display shows move this way; anything else is stale.
    if (IsTopLevel(target) && IsWindowVisible(target)) {
      SetWindowPos(target, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  });
}

LRESULT CALLBACK DisplayAgent::proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCDESTROY) {
    delete reinterpret_cast<std::shared_ptr<Tasks>*>(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0));
    return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
  if (msg != kRunMessage) return DefWindowProcA(hwnd, msg, wParam, lParam);
  auto* held = reinterpret_cast<std::shared_ptr<Tasks>*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!held) return 0;
  std::shared_ptr<Tasks> tasks = *held;
  // One task per message: a task that enters a modal loop leaves the rest to that loop.
  std::function<void()> task;
  {
    std::lock_guard lock(tasks->mutex);
    if (tasks->queue.empty()) return 0;
    task = std::move(tasks->queue.front());
    tasks->queue.pop_front();
  }
  task();
  return 0;
}

}  // namespace plat::display
