// X key symbols turned into the model's virtual keys (US layout, as the model's
// TranslateMessage makes characters from them).
#pragma once

#include "platform/base/WinTypes.h"

namespace plat::display {

class X11Keymap {
 public:
  // The virtual key of a key symbol, 0 when none. Letters give 'A'..'Z' in either case and the
  // shifted punctuation gives its key (with Shift down the model makes the shifted character).
  static UINT virtualKey(unsigned long keysym);
  // A character with no key of its own on the US layout (Latin-1 letters such as 0xE9): the
  // byte to send as WM_CHAR, else 0.
  static char extraCharacter(unsigned long keysym);
};

}  // namespace plat::display
