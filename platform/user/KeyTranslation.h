// Virtual-key to character translation for TranslateMessage (US layout).
#pragma once

#include "platform/base/WinTypes.h"

namespace plat::wm {

// The character a key makes with the given modifier state, or 0 when it makes none.
char CharForKey(UINT vk, bool shift, bool capsLock, bool control);

}  // namespace plat::wm
