// Adapter preparation and the driver-key settings the controller reads and writes.
#pragma once

#include "platform/Platform.h"

extern int g_nCountryRegion;

// The stored channel against the country region; FALSE when the driver key does not open.
BOOL CheckChannelForRegion();
BOOL ReadCcx2Control(DWORD* out);
// Opens HKEY_LOCAL_MACHINE\path for reading.
BOOL OpenHklmKey(HKEY* key, LPCSTR path);
// Starts a program that lives beside ours, by its full path, with this command line.
BOOL StartSiblingProgram(LPCSTR fileName, LPCSTR commandLine);
