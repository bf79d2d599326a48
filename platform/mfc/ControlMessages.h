// The common controls' messages the wrapper classes send are the window manager's
// (platform/user/CommonControls.h); this header stays for the files that include it.
#pragma once

#include "platform/user/User.h"
