// What the injected input left behind: key and button state, the cursor position and
// cursor shape, the window tracked for WM_MOUSELEAVE, and the last click (double clicks).
#pragma once

#include <array>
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
  HWND lastClickWindow_ = nullptr;
  UINT lastClickButton_ = 0;
  POINT lastClickPoint_{0, 0};
  DWORD lastClickTime_ = 0;
  bool lastClickWasDouble_ = false;
};

}  // namespace plat::wm
