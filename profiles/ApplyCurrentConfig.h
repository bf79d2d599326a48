// Turns the current configuration (the active profile, or the stored WPS credentials) into a
// station configuration queued on the controller, which applies it to the driver and
// connects through the Native Wifi service.
#pragma once

#include "platform/Platform.h"

// 1 once a profile (not the WPS credentials) was built by the last apply.
extern BOOL g_bProfileApplied;

// withRadioSettings: the record carries the driver key's radio settings (the adapter start);
// skipWirelessModeSet: the processor leaves the wireless mode alone. TRUE when a record was
// queued; FALSE only without a controller to queue it on.
BOOL ApplyCurrentConfig(BOOL withRadioSettings, int unused, int skipWirelessModeSet);
