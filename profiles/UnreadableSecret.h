// A stored secret that does not open (its protected text damaged, or protected under a key
// this user no longer has) is not used, and the user is told which one: a connection that
// fails without a word for a key nobody can read leaves nothing to go on.
#pragma once

#include "platform/Platform.h"

// One line on stderr, and in the trace file when it is on, per value and run:
// `owner` says whose value it is (a profile, a WPS credential), `key` which.
void ReportUnreadableSecret(LPCSTR owner, LPCSTR key);
