// Driver-key and service settings of the adapter's first set-up: the choices the installer
// left, the country region as values, the Windows wireless services and the zero
// configuration service's hand-off flag for the adapter.
#pragma once

#include "platform/Platform.h"

inline constexpr const char* kInstallerChoicesKey = "SOFTWARE\\QUESSA\\WLAN\\InstallShield";
inline constexpr const char* kWzcInterfacesKey = "SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces\\";
inline constexpr DWORD kWzcControlFlagBit = 0x8000;

// When the driver key lacks "RunOnceInitConfigTool": writes it as "%d" of the installer's
// "ConfigToolSelect" (1 when missing or neither 0 nor 1). FALSE when the driver key does not
// open; TRUE otherwise, also when the value was already there.
BOOL WriteRunOnceInitConfigTool();
// When the driver key lacks "RunOnceInitConfigTxBurst": the installer's "ConfigTxBurstSelect"
// (0 when missing or neither 0 nor 1) becomes "TXBurst" and "RunOnceInitConfigTxBurst" and the
// first word of the transmit block, which is sent with its word at offset 24 cleared.
BOOL WriteTxBurst();
// "CountryRegion" and "CountryRegionABand": "%d" of each region of g_nCountryRegion that is
// editable; a fixed region is not written.
BOOL WriteCountryRegionValues();

// Stops "Wlansvc", "odClientService" and "WZCSVC" (those that run); with setDemandStart the
// first and last are set to start on demand. TRUE when every service present is stopped.
BOOL StopWirelessServices(BOOL setDemandStart);
// Sets "Wlansvc" to start automatically and starts it. TRUE when it runs.
BOOL StartWlanService();
// Sets or clears bit 0x8000 of the adapter's "ControlFlags" under the zero configuration
// service's interfaces key; the service, when it runs, is stopped for the change and started
// (automatic) afterwards. FALSE when the key does not open.
BOOL SetWzcControlFlag(BOOL set);
