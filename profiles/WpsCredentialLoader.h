// The WPS state kept in the profile files: the "WSC" switch of the active copy and the
// credentials, mode, band and PIN of the "_wsc" file.
#pragma once

#include "platform/Platform.h"

// Fills g_bWscActive, g_nWpsConfigMode, g_nWpsBand, g_nWpsPinCode and g_WpsCredentials (at
// most eight) and clears g_WpsBssid. An empty value leaves its target as it was.
void LoadWpsCredentials();
