// The open dialog's template, made in code: the current folder with "Up" above the list of
// its subfolders and files, the name and the type below, "Open" and "Cancel" beside them.
#pragma once

#include <string>

#include "platform/res/ResourceModel.h"

namespace comdlg {

class FileOpenTemplate {
 public:
  static res::DialogTemplate Make(const std::string& caption);
};

}  // namespace comdlg
