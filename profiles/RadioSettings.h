// The radio half of a station configuration: what the adapter's driver key and two driver
// queries say about the wireless mode, rates, transmit block, region and CCX word.
#pragma once

#include "platform/Platform.h"

struct StationConfig;

// Fills the radio fields of config (and g_nWirelessMode, g_TransmitSetting, g_TxConfigBlock)
// when withRadioSettings, the CCX word always, and writes "AdhocOfdm" back to the key. FALSE
// when the driver key opens neither for reading at the start (config is then untouched) nor
// for writing at the end.
BOOL LoadRadioSettings(StationConfig* config, BOOL withRadioSettings, int skipWirelessModeSet);
