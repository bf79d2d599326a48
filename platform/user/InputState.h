// What the injected input left behind: key and button state, the cursor position and
// cursor shape, the window tracked for WM_MOUSELEAVE, and the last click (double clicks).
#pragma once

#include <array>
#include <cstdint>
#include <mutex>

#include "platform/user/WinUser.h"

namespace plat::wm {

class InputState {
 public:
  static InputState& get();

  // The state as input arrives (GetAsyncKeyState).
  bool keyDown(int vk);
  bool keyToggled(int vk);
  void setKey(int vk, bool down);
  // The state as of the keyboard messages read so far (GetKeyState): a key typed ahead does
  // not count until its message is read.
  bool syncKeyDown(int vk);
  bool syncKeyToggled(int vk);
  void applyKeyMessage(UINT msg, WPARAM vk);
  POINT cursor();
  void setCursor(POINT pt);
  HCURSOR cursorShape();
  HCURSOR setCursorShape(HCURSOR c);
  // Window asked for WM_MOUSELEAVE (TME_LEAVE), or NULL.
  HWND tracked();
  void setTracked(HWND h);
  // The window asked for WM_MOUSEHOVER (TME_HOVER): the pointer must rest within the hover
  // rectangle around anchor for timeMs. serial tells a stale due event from the current one.
  struct Hover {
    HWND hwnd = nullptr;
    DWORD timeMs = 0;
    POINT anchor{0, 0};
    std::uint64_t serial = 0;
    std::uint64_t event = 0;  // the clock event that delivers it
  };
  Hover hover();
  // Starts (or restarts) hover tracking; returns the new serial.
  std::uint64_t setHover(HWND h, DWORD timeMs, POINT anchor, std::uint64_t event);
  void setHoverEvent(std::uint64_t serial, std::uint64_t event);
  // Ends hover tracking when serial is current (0: whatever is tracked); returns the event to cancel.
  std::uint64_t clearHover(std::uint64_t serial = 0);
  // Records a button press; true when it completes a double click on the same window.
  bool registerClick(HWND hwnd, UINT button, POINT pt, DWORD time);
  // MK_* flags of the current button and modifier state.
  WPARAM mouseKeyFlags();

 private:
  InputState() = default;
  std::mutex mutex_;
  std::array<bool, 256> down_{};
  std::array<bool, 256> toggled_{};
  std::array<bool, 256> syncDown_{};
  std::array<bool, 256> syncToggled_{};
  POINT cursor_{640, 512};
  HCURSOR shape_ = nullptr;
  HWND tracked_ = nullptr;
  Hover hover_;
  std::uint64_t hoverSerial_ = 0;
  HWND lastClickWindow_ = nullptr;
  UINT lastClickButton_ = 0;
  POINT lastClickPoint_{0, 0};
  DWORD lastClickTime_ = 0;
  bool lastClickWasDouble_ = false;
};

}  // namespace plat::wm
