/*
 * Keeps one shared record of keys, pointer, hover and clicks behind a mutex, with two views of the
 * keyboard. setKey changes the arrival view at once, while applyKeyMessage moves the second view
 * only when a key message is handed to it, so the two differ while messages wait. The lock covers
 * a single call, not a sequence of them. Hover tracking therefore gives each arming a serial,
 * which setHoverEvent and clearHover compare before touching the record.
 */
#include "platform/user/InputState.h"

#include <cstdlib>

namespace plat::wm {

namespace {
constexpr DWORD kDoubleClickMs = 500;  // the platform's default double-click time
constexpr LONG kDoubleClickSlop = 2;   // half of SM_CXDOUBLECLK
}  // namespace

InputState& InputState::get() {
  // Allocated once and not deleted, so the reference stays valid even during static destruction.
  static InputState* s = new InputState();
  return *s;
}

bool InputState::keyDown(int vk) {
  std::lock_guard lock(mutex_);
  return vk >= 0 && vk < 256 && down_[static_cast<size_t>(vk)];
}

bool InputState::keyToggled(int vk) {
  std::lock_guard lock(mutex_);
  return vk >= 0 && vk < 256 && toggled_[static_cast<size_t>(vk)];
}

namespace {

// The caller holds mutex_ and has checked that vk is 0 to 255. The toggle flips only on an
// up-to-down change: down, down, up flips it once, so auto-repeat does not disturb it.
void Apply(std::array<bool, 256>& down, std::array<bool, 256>& toggled, int vk, bool isDown) {
  auto i = static_cast<size_t>(vk);
  if (isDown && !down[i]) toggled[i] = !toggled[i];
  down[i] = isDown;
  // The generic modifier follows its left and right keys.
  auto generic = [&](int g, int l, int r) {
    // Releasing left Shift while right Shift is held leaves VK_SHIFT down. The generic key's
    // toggle is not changed here.
    if (vk == l || vk == r) down[static_cast<size_t>(g)] = down[static_cast<size_t>(l)] || down[static_cast<size_t>(r)];
  };
  generic(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
  generic(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
  generic(VK_MENU, VK_LMENU, VK_RMENU);
}

}  // namespace

void InputState::setKey(int vk, bool down) {
  if (vk < 0 || vk >= 256) return;
  std::lock_guard lock(mutex_);
  Apply(down_, toggled_, vk, down);
  // Mouse buttons have no keyboard message; both views follow them at once.
  if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON) Apply(syncDown_, syncToggled_, vk, down);
}

bool InputState::syncKeyDown(int vk) {
  std::lock_guard lock(mutex_);
  return vk >= 0 && vk < 256 && syncDown_[static_cast<size_t>(vk)];
}

bool InputState::syncKeyToggled(int vk) {
  std::lock_guard lock(mutex_);
  return vk >= 0 && vk < 256 && syncToggled_[static_cast<size_t>(vk)];
}

void InputState::applyKeyMessage(UINT msg, WPARAM vk) {
  if (vk >= 256) return;
  bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  bool up = msg == WM_KEYUP || msg == WM_SYSKEYUP;
  if (!down && !up) return;
  std::lock_guard lock(mutex_);
  Apply(syncDown_, syncToggled_, static_cast<int>(vk), down);
}

POINT InputState::cursor() {
  std::lock_guard lock(mutex_);
  return cursor_;
}

void InputState::setCursor(POINT pt) {
  std::lock_guard lock(mutex_);
  cursor_ = pt;
}

HCURSOR InputState::cursorShape() {
  std::lock_guard lock(mutex_);
  return shape_;
}

HCURSOR InputState::setCursorShape(HCURSOR c) {
  std::lock_guard lock(mutex_);
  HCURSOR old = shape_;
  shape_ = c;
  return old;
}

HWND InputState::tracked() {
  std::lock_guard lock(mutex_);
  return tracked_;
}

void InputState::setTracked(HWND h) {
  std::lock_guard lock(mutex_);
  tracked_ = h;
}

InputState::Hover InputState::hover() {
  std::lock_guard lock(mutex_);
  return hover_;
}

std::uint64_t InputState::setHover(HWND h, DWORD timeMs, POINT anchor, std::uint64_t event) {
  std::lock_guard lock(mutex_);
  // The counter lives outside hover_, so clearing the record does not make an old serial current
  // again.
  hover_ = Hover{h, timeMs, anchor, ++hoverSerial_, event};
  return hover_.serial;
}

void InputState::setHoverEvent(std::uint64_t serial, std::uint64_t event) {
  std::lock_guard lock(mutex_);
  if (hover_.serial == serial) hover_.event = event;
}

std::uint64_t InputState::clearHover(std::uint64_t serial) {
  std::lock_guard lock(mutex_);
  // Zero means there is no event to cancel; a stale serial leaves the newer hover alone.
  if (!hover_.hwnd || (serial && hover_.serial != serial)) return 0;
  std::uint64_t event = hover_.event;
  hover_ = Hover{};
  return event;
}

bool InputState::registerClick(HWND hwnd, UINT button, POINT pt, DWORD time) {
  std::lock_guard lock(mutex_);
  // Unsigned subtraction keeps the interval right when the tick count wraps. Matching clicks at 0,
  // 200 and 400 ms give false, true, false, because a double click cannot start another.
  bool dbl = !lastClickWasDouble_ && hwnd == lastClickWindow_ && button == lastClickButton_ &&
             time - lastClickTime_ <= kDoubleClickMs &&
             std::labs(pt.x - lastClickPoint_.x) <= kDoubleClickSlop &&
             std::labs(pt.y - lastClickPoint_.y) <= kDoubleClickSlop;
  lastClickWindow_ = hwnd;
  lastClickButton_ = button;
  lastClickPoint_ = pt;
  lastClickTime_ = time;
  lastClickWasDouble_ = dbl;
  return dbl;
}

WPARAM InputState::mouseKeyFlags() {
  std::lock_guard lock(mutex_);
  WPARAM f = 0;
  if (down_[VK_LBUTTON]) f |= MK_LBUTTON;
  if (down_[VK_RBUTTON]) f |= MK_RBUTTON;
  if (down_[VK_MBUTTON]) f |= MK_MBUTTON;
  if (down_[VK_SHIFT]) f |= MK_SHIFT;
  if (down_[VK_CONTROL]) f |= MK_CONTROL;
  return f;
}

}  // namespace plat::wm
