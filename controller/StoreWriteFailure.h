// A save the machine refused (a full disk, a file that may not be written) is said, not
// dropped: the file keeps what it held, and the user learns that the change did not reach it.
#pragma once

#include "platform/Platform.h"

// One line on stderr, and in the trace file when it is on: `what` was not saved to `file`
// (its Windows path), with the system's text for `error` (the failed write's last error).
void ReportStoreWriteFailure(LPCSTR what, LPCSTR file, DWORD error);
