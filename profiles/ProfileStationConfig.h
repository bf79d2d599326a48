// The profile half of a station configuration, from the active copy of the profile keys
// ("_sta" section "Config").
#pragma once

#include "platform/Platform.h"

struct StationConfig;

// Fills the record's network, security, 802.1X and power fields. Every empty value leaves its
// field as it was; secrets are unprotected only here, where they are used.
void BuildStationConfigFromProfile(StationConfig* config);
