// Turns the current profile into a queued station configuration.
#pragma once

#include "platform/Platform.h"

BOOL ApplyCurrentConfig(int firstApply, int fromReapply, int reserved);
