// Paints one entry of the open dialog's list: a folder or page glyph, then the name.
#pragma once

#include "platform/user/User.h"

namespace comdlg {

class FileListPainter {
 public:
  // Room for the 16-pixel glyph and a line of the dialog font.
  static constexpr UINT kItemHeight = 18;
  // An owner-drawn item whose item data is 1 for a folder and 0 for a file.
  static void Draw(const DRAWITEMSTRUCT& item);
};

}  // namespace comdlg
