// Reading a stored secret and learning whether it could be read at all.
#pragma once

#include "platform/afxcore/CString.h"
#include "platform/base/WinTypes.h"

// UnprotectProfileValue (ProfileSecret.h), and *unreadable tells a protected value that does
// not open (it gives empty) from one that is empty or clear.
CString UnprotectProfileValue(LPCSTR storedText, bool* unreadable);
