// The controller's queue of actions (scans and station configurations) and the active
// configuration.
#pragma once

#include "platform/Platform.h"

// Empties the queue, freeing each queued configuration with its key blocks.
void FreeActionQueue();
// Frees the copy of the configuration applied last.
void FreeActiveStationConfig();
