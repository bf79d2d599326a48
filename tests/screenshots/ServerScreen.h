// What an X server shows, read back through a connection of the test's own: the pixels that
// reached the screen, not the model's composition of them.
#pragma once

#include <X11/Xlib.h>

#include "platform/Platform.h"
#include "platform/gdi/Screenshot.h"

namespace shots {

// The root window's pixels in the screen rectangle r; empty when the server refuses.
plat::RgbaImage GrabFromServer(Display* x, const RECT& r);

}  // namespace shots
