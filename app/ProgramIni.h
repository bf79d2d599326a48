// The program INI beside the executable: feature switches, the trace switch and extra
// hardware ids. Every switch is on only when its value is exactly "1".
#pragma once

#include "platform/Platform.h"

// Reads [section] key of the program INI (the executable's path with its extension replaced
// by `extension`, always "ini") into out, which holds at least 256 bytes. A missing file or
// key yields the default.
void ReadProgramIni(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out,
                    LPCSTR extension = "ini");

// The full path of the program INI.
CString ProgramIniPath(LPCSTR extension = "ini");

// True when [section] key of the program INI is "1".
BOOL IsProgramIniSwitchOn(LPCSTR section, LPCSTR key);
