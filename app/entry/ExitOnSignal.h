// Ctrl+C and kill end the program as the tray menu's Exit does.
#pragma once

namespace skylet {

// Posts the tray's Exit command to the controller, the window of that thread (the one that
// runs the program) captioned as the controller is. False while there is no such window yet.
bool PostExitToController(unsigned long mainThread);

}  // namespace skylet
