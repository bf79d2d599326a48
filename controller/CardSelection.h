// Asks the user which of several qualifying adapters to use.
#pragma once

#include "platform/Platform.h"

// Returns the chosen device's index in the device information set.
int SelectCard(CWnd* owner, HDEVINFO devices, const CArray<int, int>& candidates);
