// The drawing facility: what the program and the framework include.
#pragma once

#include "platform/gdi/WinGdiConstants.h"
#include "platform/gdi/WinGdi.h"
#include "platform/gdi/Screenshot.h"
