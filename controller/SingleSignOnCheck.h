// The single sign-on state check the dialogs share.
#pragma once

#include "platform/Platform.h"

inline constexpr const char* kSsoWinlogonKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon\\Quessa";

// Reads "SSOEnable" and "SavedPassword" of the single sign-on key and answers 0, whatever
// they hold: no saved sign-on password is ever taken as present.
int CheckSsoSavedPassword();
