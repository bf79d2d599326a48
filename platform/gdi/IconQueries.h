// What tests and display backends may ask of an icon beyond the platform API.
#pragma once

#include "platform/base/WinTypes.h"

namespace plat {

// The resource id of the program's icon that LoadIcon or LoadImage made this one from; 0 for
// an icon built otherwise (stock icons, CreateIconIndirect, copies) or an invalid handle.
int IconResourceId(HICON icon);

}  // namespace plat
