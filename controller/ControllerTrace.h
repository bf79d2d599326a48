// The optional trace file. Callers check the program INI's [Advance] "OpenFile" switch; the
// file is opened, appended to and closed for every text so nothing is lost if we crash.
#pragma once

#include "platform/Platform.h"

inline constexpr const char* kTraceFilePath = "C:\\Skylet_test.txt";

void ControllerTrace(LPCSTR text);
