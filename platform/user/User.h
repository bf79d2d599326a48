// The window manager: what the program and the framework include.
#pragma once

#include "platform/kernel/KernelObject.h"  // GetLastError
#include "platform/user/WinUserConstants.h"
#include "platform/user/WinUser.h"
#include "platform/user/UserSeams.h"
#include "platform/user/CommonControls.h"
#include "platform/user/MenuApi.h"
#include "platform/user/MmSystem.h"
