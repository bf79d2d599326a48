// The TCP window tuning the Advanced page offers: four values of the TCP/IP parameters.
#pragma once

#include "platform/Platform.h"

inline constexpr const char* kTcpipParametersPath = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";

// TRUE when "TCPWindowSize" is set (the tuning is on). FALSE also when the key does not open
// or the system is older than Windows 2000.
BOOL IsTcpWindowTuningOn();
// On: the four tuned values; off: the four deleted. Each failure is skipped.
void WriteTcpWindowTuning(BOOL on);
