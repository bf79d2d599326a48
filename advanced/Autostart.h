// Starting the utility with Windows: a value under the machine's Run key that names the
// running executable.
#pragma once

#include "platform/Platform.h"

inline constexpr const char* kRunKeyPath = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValueName = "VelmoraSkylet";

// TRUE when the value is there (and fits 128 bytes). A Run key that does not open is told to
// the user.
BOOL IsAutostartEnabled();
// Writes the executable's full path in double quotes; a key that does not open is told.
BOOL EnableAutostart();
// Deletes the value; a key that does not open is told.
BOOL DisableAutostart();
