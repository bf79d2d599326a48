// The Native Wifi numbers the service speaks in: notification sources and codes, interface
// states, connection modes, BSS, PHY, authentication and cipher identifiers, reason codes.
// They are the published values; the platform's Native Wifi header declares the same numbers
// under their public names, and these are what cross between the two.
#pragma once

#include "platform/base/WinTypes.h"

namespace sim::wlan {

// Notification sources.
inline constexpr DWORD kSourceAcm = 0x08;
inline constexpr DWORD kSourceMsm = 0x10;

// ACM codes.
inline constexpr DWORD kAcmScanComplete = 7;
inline constexpr DWORD kAcmScanFail = 8;
inline constexpr DWORD kAcmConnectionStart = 9;
inline constexpr DWORD kAcmConnectionComplete = 10;
inline constexpr DWORD kAcmConnectionAttemptFail = 11;
inline constexpr DWORD kAcmInterfaceArrival = 13;
inline constexpr DWORD kAcmInterfaceRemoval = 14;
inline constexpr DWORD kAcmProfileChange = 15;
inline constexpr DWORD kAcmDisconnecting = 20;
inline constexpr DWORD kAcmDisconnected = 21;
inline constexpr DWORD kAcmAdhocNetworkStateChange = 22;

// MSM codes.
inline constexpr DWORD kMsmAssociating = 1;
inline constexpr DWORD kMsmAssociated = 2;
inline constexpr DWORD kMsmAuthenticating = 3;
inline constexpr DWORD kMsmConnected = 4;
inline constexpr DWORD kMsmRadioStateChange = 7;
inline constexpr DWORD kMsmSignalQualityChange = 8;
inline constexpr DWORD kMsmDisassociating = 9;
inline constexpr DWORD kMsmDisconnected = 10;

// Interface states.
inline constexpr int kStateNotReady = 0;
inline constexpr int kStateConnected = 1;
inline constexpr int kStateAdHocFormed = 2;
inline constexpr int kStateDisconnecting = 3;
inline constexpr int kStateDisconnected = 4;
inline constexpr int kStateAssociating = 5;
inline constexpr int kStateDiscovering = 6;
inline constexpr int kStateAuthenticating = 7;

// Connection modes.
inline constexpr int kModeProfile = 0;
inline constexpr int kModeTemporaryProfile = 1;
inline constexpr int kModeDiscoverySecure = 2;
inline constexpr int kModeDiscoveryUnsecure = 3;
inline constexpr int kModeAuto = 4;  // a connection the service made by itself

// Connection flags.
inline constexpr DWORD kFlagHiddenNetwork = 0x1;
inline constexpr DWORD kFlagAdhocJoinOnly = 0x2;

// BSS types.
inline constexpr int kBssInfrastructure = 1;
inline constexpr int kBssIndependent = 2;
inline constexpr int kBssAny = 3;

// PHY types.
inline constexpr DWORD kPhyDsss = 2;
inline constexpr DWORD kPhyOfdm = 4;
inline constexpr DWORD kPhyHrDsss = 5;
inline constexpr DWORD kPhyErp = 6;
inline constexpr DWORD kPhyHt = 7;

// Radio states.
inline constexpr int kRadioUnknown = 0;
inline constexpr int kRadioOn = 1;
inline constexpr int kRadioOff = 2;

// Authentication and cipher algorithms.
inline constexpr DWORD kAuthOpen = 1;
inline constexpr DWORD kAuthSharedKey = 2;
inline constexpr DWORD kAuthWpa = 3;
inline constexpr DWORD kAuthWpaPsk = 4;
inline constexpr DWORD kAuthWpaNone = 5;
inline constexpr DWORD kAuthRsna = 6;
inline constexpr DWORD kAuthRsnaPsk = 7;
inline constexpr DWORD kCipherNone = 0;
inline constexpr DWORD kCipherWep40 = 1;
inline constexpr DWORD kCipherTkip = 2;
inline constexpr DWORD kCipherCcmp = 4;
inline constexpr DWORD kCipherWep104 = 5;
inline constexpr DWORD kCipherWep = 0x101;

// Available-network flags.
inline constexpr DWORD kNetworkConnected = 0x1;
inline constexpr DWORD kNetworkHasProfile = 0x2;

// Reason codes the service reports on its own (the profile store reports the profile ones).
inline constexpr DWORD kReasonSuccess = 0;
inline constexpr DWORD kReasonNetworkNotCompatible = 0x20001;
inline constexpr DWORD kReasonKeyMismatch = 0x2800D;
inline constexpr DWORD kReasonNetworkNotAvailable = 0x2800B;
inline constexpr DWORD kReasonUserNotRespond = 0x2800E;
inline constexpr DWORD kReasonScanCallFail = 0x2800A;
inline constexpr DWORD kReasonAssociationFailure = 0x38002;
inline constexpr DWORD kReasonSecurityFailure = 0x38006;
inline constexpr DWORD kReasonPskMismatchSuspected = 0x48014;

}  // namespace sim::wlan
