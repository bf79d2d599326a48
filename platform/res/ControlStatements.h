// The dialog control statements of the script and what each one creates: window class,
// default style, and the shape of its argument list.
#pragma once

#include <string_view>

#include "platform/base/WinTypes.h"

namespace res {

enum class ControlForm {
  Text,     // KEYWORD text, id, x, y, cx, cy [, style [, exstyle]]
  NoText,   // KEYWORD id, x, y, cx, cy [, style [, exstyle]]
  Icon,     // ICON image, id, x, y [, cx, cy [, style [, exstyle]]]
  Generic,  // CONTROL text, id, class, style, x, y, cx, cy [, exstyle]
};

struct ControlStatement {
  std::string_view keyword;
  std::string_view className;
  DWORD defaultStyle;         // besides WS_CHILD | WS_VISIBLE, which every control has
  ControlForm form;
  bool styleReplacesDefault;  // a given style replaces defaultStyle instead of adding to it
};

// nullptr when keyword names no control statement (compared without regard to case).
const ControlStatement* FindControlStatement(std::string_view keyword);

}  // namespace res
