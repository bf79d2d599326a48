// The Native Wifi client API: the service's types, constants and functions the program uses,
// written for this stand-in from the published behaviour. Every function returns a Win32
// error code (ERROR_SUCCESS on success) and never throws; memory the service hands out is
// released with WlanFreeMemory. Notifications arrive on a thread of the service, never on the
// caller's; WlanCloseHandle returns only once no callback of that handle is running.
#pragma once

#include <cstddef>

#include "platform/base/WinError.h"
#include "platform/base/WinTypes.h"

// ---- 802.11 basics ---------------------------------------------------------------------

#define DOT11_SSID_MAX_LENGTH 32
// Counts rates, not bytes: 126 two-byte entries occupy 252 bytes, which is therefore the largest
// uRateSetLength the array can back.
#define DOT11_RATE_SET_MAX_LENGTH 126
// Measured in WCHARs and including the terminator, so the longest name is 255 characters. Multiply
// by sizeof(WCHAR) wherever a byte count is needed.
#define WLAN_MAX_NAME_LENGTH 256
#define WLAN_MAX_PHY_TYPE_NUMBER 8
// Sizes the fixed array in WLAN_RADIO_STATE, so changing it changes that struct's size and breaks
// the agreed layout.
#define WLAN_MAX_PHY_INDEX 64

// An SSID is counted bytes, not a string: it has no terminator, may contain zero bytes and need
// not be printable text. A 32-byte SSID fills the array completely, so readers must rely on
// uSSIDLength and never on a string function. Length 0 is legal and is what a hidden network can
// show.
struct DOT11_SSID {
  ULONG uSSIDLength;
  UCHAR ucSSID[DOT11_SSID_MAX_LENGTH];
};
using PDOT11_SSID = DOT11_SSID*;

using DOT11_MAC_ADDRESS = UCHAR[6];
using PDOT11_MAC_ADDRESS = UCHAR*;

// Values start at 1, so a zeroed record does not name a valid BSS type; the field has to be set
// explicitly.
enum DOT11_BSS_TYPE : INT {
  dot11_BSS_type_infrastructure = 1,
  dot11_BSS_type_independent = 2,
  dot11_BSS_type_any = 3,
};

enum DOT11_PHY_TYPE : ULONG {
  dot11_phy_type_unknown = 0,
  // Shares the value 0 with the unknown type, so a switch cannot list both and a reader cannot
  // tell them apart; the meaning depends on whether the value is a filter or a result.
  dot11_phy_type_any = 0,
  dot11_phy_type_fhss = 1,
  dot11_phy_type_dsss = 2,
  dot11_phy_type_irbaseband = 3,
  dot11_phy_type_ofdm = 4,
  dot11_phy_type_hrdsss = 5,
  dot11_phy_type_erp = 6,
  dot11_phy_type_ht = 7,
  // The upper half of the range belongs to hardware vendors. The unsigned underlying type is
  // needed here because 0x80000000 and above do not fit a signed 32-bit value. Code that receives
  // a PHY type should expect numbers with no enumerator.
  dot11_phy_type_IHV_start = 0x80000000u,
  dot11_phy_type_IHV_end = 0xFFFFFFFFu,
};

enum DOT11_AUTH_ALGORITHM : ULONG {
  DOT11_AUTH_ALGO_80211_OPEN = 1,
  DOT11_AUTH_ALGO_80211_SHARED_KEY = 2,
  DOT11_AUTH_ALGO_WPA = 3,
  DOT11_AUTH_ALGO_WPA_PSK = 4,
  DOT11_AUTH_ALGO_WPA_NONE = 5,
  DOT11_AUTH_ALGO_RSNA = 6,
  DOT11_AUTH_ALGO_RSNA_PSK = 7,
  DOT11_AUTH_ALGO_IHV_START = 0x80000000u,
  DOT11_AUTH_ALGO_IHV_END = 0xFFFFFFFFu,
};

// The values are identifiers, not bit flags, although the first few look like powers of two:
// WEP104 is 0x05, which is not WEP40 combined with CCMP. Compare them for equality.
enum DOT11_CIPHER_ALGORITHM : ULONG {
  DOT11_CIPHER_ALGO_NONE = 0x00,
  DOT11_CIPHER_ALGO_WEP40 = 0x01,
  DOT11_CIPHER_ALGO_TKIP = 0x02,
  DOT11_CIPHER_ALGO_CCMP = 0x04,
  DOT11_CIPHER_ALGO_WEP104 = 0x05,
  DOT11_CIPHER_ALGO_WPA_USE_GROUP = 0x100,
  // Deliberately equal to the WPA constant, so only the accompanying authentication algorithm
  // tells which of the two is meant. A switch can carry just one of these labels.
  DOT11_CIPHER_ALGO_RSN_USE_GROUP = 0x100,
  DOT11_CIPHER_ALGO_WEP = 0x101,
  DOT11_CIPHER_ALGO_IHV_START = 0x80000000u,
  DOT11_CIPHER_ALGO_IHV_END = 0xFFFFFFFFu,
};

// Eight bytes without padding. A pair is meaningful only as a whole, since a cipher is supported
// in combination with a particular algorithm.
struct DOT11_AUTH_CIPHER_PAIR {
  DOT11_AUTH_ALGORITHM AuthAlgoId;
  DOT11_CIPHER_ALGORITHM CipherAlgoId;
};

// A PHY has one such state for software and one for hardware, and it can transmit only when both
// are on. Unknown is 0, the value a zeroed record starts with.
enum DOT11_RADIO_STATE : INT {
  dot11_radio_state_unknown = 0,
  dot11_radio_state_on = 1,
  dot11_radio_state_off = 2,
};

// The NDIS object header that versions the driver-model records the API passes through.
#ifndef NDIS_OBJECT_TYPE_DEFAULT
#define NDIS_OBJECT_TYPE_DEFAULT 0x80
#endif
// Goes into the header's Revision next to NDIS_OBJECT_TYPE_DEFAULT in Type, telling the receiver
// which list layout follows.
#define DOT11_BSSID_LIST_REVISION_1 1
struct NDIS_OBJECT_HEADER {
  UCHAR Type;
  UCHAR Revision;
  USHORT Size;
};

// Variable-length: the array is declared with one entry, but the block continues with the rest.
// Entries start at offset 12 and take six bytes, so three BSSIDs need 12 + 3 * 6 = 30 bytes. The
// struct's own size is 20 rather than 18 because of tail padding, so compute allocations from the
// offset of BSSIDs.
struct DOT11_BSSID_LIST {
  NDIS_OBJECT_HEADER Header;
  ULONG uNumOfEntries;
  ULONG uTotalNumOfEntries;
  DOT11_MAC_ADDRESS BSSIDs[1];  // uNumOfEntries entries follow
};
using PDOT11_BSSID_LIST = DOT11_BSSID_LIST*;

// ---- Reason codes ----------------------------------------------------------------------

using WLAN_REASON_CODE = DWORD;
using PWLAN_REASON_CODE = DWORD*;
using WLAN_SIGNAL_QUALITY = ULONG;  // 0..100

// The bases split reason codes into ranges of 0x10000, so the upper 16 bits identify the component
// that reported the reason. For example, 0x38002 shifted right by 16 gives 3, the MSM range.
#define L2_REASON_CODE_GEN_BASE 0x10000u
#define L2_REASON_CODE_DOT11_AC_BASE 0x20000u
#define L2_REASON_CODE_DOT11_MSM_BASE 0x30000u
#define L2_REASON_CODE_DOT11_SECURITY_BASE 0x40000u
#define L2_REASON_CODE_ONEX_BASE 0x50000u
#define L2_REASON_CODE_PROFILE_BASE 0x80000u
// Ranges that distinguish connection-time failures do so by halving: offsets below 0x8000 come
// first and the CONNECT bases begin at 0x8000.
#define WLAN_REASON_CODE_RANGE_SIZE 0x10000u

// Zero lies outside all the ranges above, so a zeroed reason field reads as success.
#define WLAN_REASON_CODE_SUCCESS 0u
#define WLAN_REASON_CODE_UNKNOWN (L2_REASON_CODE_GEN_BASE + 1)

#define WLAN_REASON_CODE_AC_BASE L2_REASON_CODE_DOT11_AC_BASE
// Works out to 0x20000 + 0x8000 = 0x28000. The division binds before the addition, and the outer
// parentheses keep the sum whole when another macro adds an offset to it.
#define WLAN_REASON_CODE_AC_CONNECT_BASE (WLAN_REASON_CODE_AC_BASE + WLAN_REASON_CODE_RANGE_SIZE / 2)
#define WLAN_REASON_CODE_NETWORK_NOT_COMPATIBLE (WLAN_REASON_CODE_AC_BASE + 1)
#define WLAN_REASON_CODE_PROFILE_NOT_COMPATIBLE (WLAN_REASON_CODE_AC_BASE + 2)
#define WLAN_REASON_CODE_NO_AUTO_CONNECTION (WLAN_REASON_CODE_AC_CONNECT_BASE + 1)
#define WLAN_REASON_CODE_NOT_VISIBLE (WLAN_REASON_CODE_AC_CONNECT_BASE + 2)
#define WLAN_REASON_CODE_GP_DENIED (WLAN_REASON_CODE_AC_CONNECT_BASE + 3)
#define WLAN_REASON_CODE_USER_DENIED (WLAN_REASON_CODE_AC_CONNECT_BASE + 4)
#define WLAN_REASON_CODE_BSS_TYPE_NOT_ALLOWED (WLAN_REASON_CODE_AC_CONNECT_BASE + 5)
#define WLAN_REASON_CODE_IN_FAILED_LIST (WLAN_REASON_CODE_AC_CONNECT_BASE + 6)
#define WLAN_REASON_CODE_IN_BLOCKED_LIST (WLAN_REASON_CODE_AC_CONNECT_BASE + 7)
#define WLAN_REASON_CODE_SSID_LIST_TOO_LONG (WLAN_REASON_CODE_AC_CONNECT_BASE + 8)
#define WLAN_REASON_CODE_CONNECT_CALL_FAIL (WLAN_REASON_CODE_AC_CONNECT_BASE + 9)
#define WLAN_REASON_CODE_SCAN_CALL_FAIL (WLAN_REASON_CODE_AC_CONNECT_BASE + 10)
#define WLAN_REASON_CODE_NETWORK_NOT_AVAILABLE (WLAN_REASON_CODE_AC_CONNECT_BASE + 11)
#define WLAN_REASON_CODE_PROFILE_CHANGED_OR_DELETED (WLAN_REASON_CODE_AC_CONNECT_BASE + 12)
// Expands to 0x28000 + 13 = 0x2800D. It sits in the auto-configuration range, unlike the suspected
// PSK mismatch, which is reported from the security range.
#define WLAN_REASON_CODE_KEY_MISMATCH (WLAN_REASON_CODE_AC_CONNECT_BASE + 13)
#define WLAN_REASON_CODE_USER_NOT_RESPOND (WLAN_REASON_CODE_AC_CONNECT_BASE + 14)

#define WLAN_REASON_CODE_MSM_BASE L2_REASON_CODE_DOT11_MSM_BASE
// Works out to 0x38000. The codes built directly on the MSM base describe a mismatch with the
// network, while those built on this one describe an attempt that was cancelled, failed or timed
// out.
#define WLAN_REASON_CODE_MSM_CONNECT_BASE (WLAN_REASON_CODE_MSM_BASE + WLAN_REASON_CODE_RANGE_SIZE / 2)
#define WLAN_REASON_CODE_UNSUPPORTED_SECURITY_SET_BY_OS (WLAN_REASON_CODE_MSM_BASE + 1)
#define WLAN_REASON_CODE_UNSUPPORTED_SECURITY_SET (WLAN_REASON_CODE_MSM_BASE + 2)
#define WLAN_REASON_CODE_BSS_TYPE_UNMATCH (WLAN_REASON_CODE_MSM_BASE + 3)
#define WLAN_REASON_CODE_PHY_TYPE_UNMATCH (WLAN_REASON_CODE_MSM_BASE + 4)
#define WLAN_REASON_CODE_DATARATE_UNMATCH (WLAN_REASON_CODE_MSM_BASE + 5)
#define WLAN_REASON_CODE_USER_CANCELLED (WLAN_REASON_CODE_MSM_CONNECT_BASE + 1)
#define WLAN_REASON_CODE_ASSOCIATION_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 2)
#define WLAN_REASON_CODE_ASSOCIATION_TIMEOUT (WLAN_REASON_CODE_MSM_CONNECT_BASE + 3)
#define WLAN_REASON_CODE_PRE_SECURITY_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 4)
#define WLAN_REASON_CODE_START_SECURITY_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 5)
#define WLAN_REASON_CODE_SECURITY_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 6)
#define WLAN_REASON_CODE_SECURITY_TIMEOUT (WLAN_REASON_CODE_MSM_CONNECT_BASE + 7)
#define WLAN_REASON_CODE_ROAMING_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 8)
#define WLAN_REASON_CODE_ROAMING_SECURITY_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 9)
#define WLAN_REASON_CODE_ADHOC_SECURITY_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 10)
#define WLAN_REASON_CODE_DRIVER_DISCONNECTED (WLAN_REASON_CODE_MSM_CONNECT_BASE + 11)
#define WLAN_REASON_CODE_DRIVER_OPERATION_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 12)
// The offset jumps from 12 to 16, so the numbering has gaps and codes cannot be enumerated by
// counting up from the base.
#define WLAN_REASON_CODE_INTERNAL_FAILURE (WLAN_REASON_CODE_MSM_CONNECT_BASE + 16)

#define WLAN_REASON_CODE_MSMSEC_BASE L2_REASON_CODE_DOT11_SECURITY_BASE
// Works out to 0x48000. Codes below it concern the security settings written in a profile; codes
// above it arise while a connection is being secured.
#define WLAN_REASON_CODE_MSMSEC_CONNECT_BASE (WLAN_REASON_CODE_MSMSEC_BASE + WLAN_REASON_CODE_RANGE_SIZE / 2)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_KEY_INDEX (WLAN_REASON_CODE_MSMSEC_BASE + 1)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_PRESENT (WLAN_REASON_CODE_MSMSEC_BASE + 2)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_KEY_LENGTH (WLAN_REASON_CODE_MSMSEC_BASE + 3)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_PSK_LENGTH (WLAN_REASON_CODE_MSMSEC_BASE + 4)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_NO_AUTH_CIPHER_SPECIFIED (WLAN_REASON_CODE_MSMSEC_BASE + 5)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_TOO_MANY_AUTH_CIPHER_SPECIFIED (WLAN_REASON_CODE_MSMSEC_BASE + 6)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_DUPLICATE_AUTH_CIPHER (WLAN_REASON_CODE_MSMSEC_BASE + 7)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_RAWDATA_INVALID (WLAN_REASON_CODE_MSMSEC_BASE + 8)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_INVALID_AUTH_CIPHER (WLAN_REASON_CODE_MSMSEC_BASE + 9)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_ONEX_DISABLED (WLAN_REASON_CODE_MSMSEC_BASE + 10)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_ONEX_ENABLED (WLAN_REASON_CODE_MSMSEC_BASE + 11)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_PASSPHRASE_CHAR (WLAN_REASON_CODE_MSMSEC_BASE + 22)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_KEYMATERIAL_CHAR (WLAN_REASON_CODE_MSMSEC_BASE + 23)
#define WLAN_REASON_CODE_MSMSEC_PROFILE_WRONG_KEYTYPE (WLAN_REASON_CODE_MSMSEC_BASE + 24)
// Expands to 0x48000 + 20 = 0x48014. As the name says, this is a suspicion: the handshake cannot
// prove that a wrong passphrase is the cause, so user messages should be worded accordingly.
#define WLAN_REASON_CODE_MSMSEC_PSK_MISMATCH_SUSPECTED (WLAN_REASON_CODE_MSMSEC_CONNECT_BASE + 20)

// This range starts at 0x80000, so it is not adjacent to the 802.1X range at 0x50000. Its codes
// explain why a profile was rejected, before any radio activity.
#define WLAN_REASON_CODE_PROFILE_BASE L2_REASON_CODE_PROFILE_BASE
#define WLAN_REASON_CODE_INVALID_PROFILE_SCHEMA (WLAN_REASON_CODE_PROFILE_BASE + 1)
#define WLAN_REASON_CODE_PROFILE_MISSING (WLAN_REASON_CODE_PROFILE_BASE + 2)
#define WLAN_REASON_CODE_INVALID_PROFILE_NAME (WLAN_REASON_CODE_PROFILE_BASE + 3)
#define WLAN_REASON_CODE_INVALID_PROFILE_TYPE (WLAN_REASON_CODE_PROFILE_BASE + 4)
#define WLAN_REASON_CODE_INVALID_PHY_TYPE (WLAN_REASON_CODE_PROFILE_BASE + 5)
#define WLAN_REASON_CODE_MSM_SECURITY_MISSING (WLAN_REASON_CODE_PROFILE_BASE + 6)
// Offsets jump from 6 to 11 here, giving 0x8000B. Keep the explicit numbers when adding a code,
// because clients compare against these exact values.
#define WLAN_REASON_CODE_CONFLICT_SECURITY (WLAN_REASON_CODE_PROFILE_BASE + 11)
#define WLAN_REASON_CODE_SECURITY_MISSING (WLAN_REASON_CODE_PROFILE_BASE + 12)
#define WLAN_REASON_CODE_INVALID_BSS_TYPE (WLAN_REASON_CODE_PROFILE_BASE + 13)
#define WLAN_REASON_CODE_INVALID_ADHOC_CONNECTION_MODE (WLAN_REASON_CODE_PROFILE_BASE + 14)
#define WLAN_REASON_CODE_NON_BROADCAST_SET_FOR_ADHOC (WLAN_REASON_CODE_PROFILE_BASE + 15)
#define WLAN_REASON_CODE_AUTO_SWITCH_SET_FOR_ADHOC (WLAN_REASON_CODE_PROFILE_BASE + 16)
#define WLAN_REASON_CODE_AUTO_SWITCH_SET_FOR_MANUAL_CONNECTION (WLAN_REASON_CODE_PROFILE_BASE + 17)
#define WLAN_REASON_CODE_PROFILE_SSID_INVALID (WLAN_REASON_CODE_PROFILE_BASE + 19)
#define WLAN_REASON_CODE_TOO_MANY_SSID (WLAN_REASON_CODE_PROFILE_BASE + 20)

// ---- Interfaces ------------------------------------------------------------------------

enum WLAN_INTERFACE_STATE : INT {
  // Zero means not ready, so a zeroed interface record does not pass for a disconnected but usable
  // adapter, which is 4.
  wlan_interface_state_not_ready = 0,
  wlan_interface_state_connected = 1,
  wlan_interface_state_ad_hoc_network_formed = 2,
  wlan_interface_state_disconnecting = 3,
  wlan_interface_state_disconnected = 4,
  wlan_interface_state_associating = 5,
  wlan_interface_state_discovering = 6,
  wlan_interface_state_authenticating = 7,
};

// The GUID is the identity to keep and pass to the other calls. The description is display text
// and need not be unique between two adapters of the same model.
struct WLAN_INTERFACE_INFO {
  GUID InterfaceGuid;
  WCHAR strInterfaceDescription[WLAN_MAX_NAME_LENGTH];
  WLAN_INTERFACE_STATE isState;
};
using PWLAN_INTERFACE_INFO = WLAN_INTERFACE_INFO*;

// The entries run on past the declared array in the same allocation. For three interfaces the
// block needs sizeof(WLAN_INTERFACE_INFO_LIST) plus two further WLAN_INTERFACE_INFO records,
// because the struct already contains one. With zero items even InterfaceInfo[0] must not be read.
struct WLAN_INTERFACE_INFO_LIST {
  DWORD dwNumberOfItems;
  DWORD dwIndex;
  WLAN_INTERFACE_INFO InterfaceInfo[1];  // dwNumberOfItems entries
};
using PWLAN_INTERFACE_INFO_LIST = WLAN_INTERFACE_INFO_LIST*;

enum WLAN_INTERFACE_TYPE : INT {
  wlan_interface_type_emulated_802_11 = 0,
  wlan_interface_type_native_802_11 = 1,
  wlan_interface_type_invalid = 2,
};

// Only the leading part of dot11PhyTypes is filled, and a loop over it should be bounded by both
// dwNumberOfSupportedPhys and the array size of 8.
struct WLAN_INTERFACE_CAPABILITY {
  WLAN_INTERFACE_TYPE interfaceType;
  BOOL bDot11DSupported;
  DWORD dwMaxDesiredSsidListSize;
  DWORD dwMaxDesiredBssidListSize;
  DWORD dwNumberOfSupportedPhys;
  DOT11_PHY_TYPE dot11PhyTypes[WLAN_MAX_PHY_TYPE_NUMBER];
};
using PWLAN_INTERFACE_CAPABILITY = WLAN_INTERFACE_CAPABILITY*;

// Describes a single PHY, and is used both as an element of WLAN_RADIO_STATE and as the data of a
// radio change notification. Software and hardware states are separate because a program can
// change the first but not a physical switch.
struct WLAN_PHY_RADIO_STATE {
  DWORD dwPhyIndex;
  DOT11_RADIO_STATE dot11SoftwareRadioState;
  DOT11_RADIO_STATE dot11HardwareRadioState;
};
using PWLAN_PHY_RADIO_STATE = WLAN_PHY_RADIO_STATE*;

// Unlike the list types, the array here has its full size, so the struct is always 4 + 64 * 12 =
// 772 bytes. Only the first dwNumberOfPhys entries carry data.
struct WLAN_RADIO_STATE {
  DWORD dwNumberOfPhys;
  WLAN_PHY_RADIO_STATE PhyRadioState[WLAN_MAX_PHY_INDEX];
};
using PWLAN_RADIO_STATE = WLAN_RADIO_STATE*;

// ---- Networks and BSS entries ----------------------------------------------------------

#define WLAN_AVAILABLE_NETWORK_CONNECTED 0x00000001
// Result flags found in a network's dwFlags. They are bits and combine: a connected network with a
// saved profile has 0x1 | 0x2 = 0x3.
#define WLAN_AVAILABLE_NETWORK_HAS_PROFILE 0x00000002
#define WLAN_AVAILABLE_NETWORK_CONSOLE_USER_PROFILE 0x00000004
// From here on the flags are request flags for WlanGetAvailableNetworkList and reuse the result
// flags' values. The value 1 means connected in a returned network but asks for ad hoc profiles in
// a call, so the two sets must not be mixed.
#define WLAN_AVAILABLE_NETWORK_INCLUDE_ALL_ADHOC_PROFILES 0x00000001
#define WLAN_AVAILABLE_NETWORK_INCLUDE_ALL_MANUAL_HIDDEN_PROFILES 0x00000002

// One network as a user would see it, possibly standing for several access points, which
// uNumberOfBssids counts. A network can appear more than once when several profiles match it, so
// the SSID alone is not a unique key. The profile name is empty when no profile applies.
struct WLAN_AVAILABLE_NETWORK {
  WCHAR strProfileName[WLAN_MAX_NAME_LENGTH];
  DOT11_SSID dot11Ssid;
  DOT11_BSS_TYPE dot11BssType;
  ULONG uNumberOfBssids;
  BOOL bNetworkConnectable;
  // Worth reading only when bNetworkConnectable is FALSE.
  WLAN_REASON_CODE wlanNotConnectableReason;
  ULONG uNumberOfPhyTypes;
  DOT11_PHY_TYPE dot11PhyTypes[WLAN_MAX_PHY_TYPE_NUMBER];
  // Set when the network uses more PHY types than the eight the array can hold, in which case the
  // array is an incomplete list.
  BOOL bMorePhyTypes;
  WLAN_SIGNAL_QUALITY wlanSignalQuality;
  BOOL bSecurityEnabled;
  DOT11_AUTH_ALGORITHM dot11DefaultAuthAlgorithm;
  DOT11_CIPHER_ALGORITHM dot11DefaultCipherAlgorithm;
  DWORD dwFlags;
  DWORD dwReserved;
};
using PWLAN_AVAILABLE_NETWORK = WLAN_AVAILABLE_NETWORK*;

struct WLAN_AVAILABLE_NETWORK_LIST {
  DWORD dwNumberOfItems;
  DWORD dwIndex;
  WLAN_AVAILABLE_NETWORK Network[1];  // dwNumberOfItems entries
};
using PWLAN_AVAILABLE_NETWORK_LIST = WLAN_AVAILABLE_NETWORK_LIST*;

// The number of rates is uRateSetLength / 2; looping to uRateSetLength itself would read twice too
// far. Mask off bit 15 before converting: 0x8016 is a basic rate with value 22, and 22 * 500 kb/s
// is 11 Mb/s.
struct WLAN_RATE_SET {
  ULONG uRateSetLength;  // in bytes: two per rate
  USHORT usRateSet[DOT11_RATE_SET_MAX_LENGTH];  // 500 kb/s units; bit 15 marks a basic rate
};

// One access point radio as heard in a scan, so a network with three access points yields three
// entries. The field order fixes the layout: the SSID's 36 bytes and uPhyId's 4 put the BSSID at
// offset 40, and its six bytes are followed by padding before the next enum.
struct WLAN_BSS_ENTRY {
  DOT11_SSID dot11Ssid;
  ULONG uPhyId;
  DOT11_MAC_ADDRESS dot11Bssid;
  DOT11_BSS_TYPE dot11BssType;
  DOT11_PHY_TYPE dot11BssPhyType;
  // Signal strength in dBm, normally negative, so a value closer to zero is stronger: -50 beats
  // -80. The link quality below runs the other way, from 0 to 100.
  LONG lRssi;
  ULONG uLinkQuality;
  BOOLEAN bInRegDomain;
  USHORT usBeaconPeriod;
  // The access point's own timer, taken from its beacon or probe response. It is not comparable
  // with ullHostTimestamp, which comes from the local machine.
  ULONGLONG ullTimestamp;
  ULONGLONG ullHostTimestamp;
  USHORT usCapabilityInformation;
  ULONG ulChCenterFrequency;  // kHz
  WLAN_RATE_SET wlanRateSet;
  // The entry's information elements lie ulIeSize bytes from ulIeOffset, counted from the
  // start of this entry (they follow the list's entries).
  ULONG ulIeOffset;
  // Because the offset is relative to the entry, copying a WLAN_BSS_ENTRY out of the list detaches
  // it from its elements. Copy the element bytes as well, or keep the whole list alive.
  ULONG ulIeSize;
};
using PWLAN_BSS_ENTRY = WLAN_BSS_ENTRY*;

// A single block holding the entries first and their information elements behind them. Stepping
// uses sizeof(WLAN_BSS_ENTRY), while a bounds check on elements uses dwTotalSize: the entry's
// offset within the block plus ulIeOffset plus ulIeSize must not exceed it.
struct WLAN_BSS_LIST {
  DWORD dwTotalSize;  // of the whole block, elements included
  DWORD dwNumberOfItems;
  WLAN_BSS_ENTRY wlanBssEntries[1];
};
using PWLAN_BSS_LIST = WLAN_BSS_LIST*;

// ---- Connections -----------------------------------------------------------------------

enum WLAN_CONNECTION_MODE : INT {
  // Profile mode is 0, so a zeroed parameter block asks for a connection by saved profile and then
  // needs a profile name.
  wlan_connection_mode_profile = 0,
  wlan_connection_mode_temporary_profile = 1,
  wlan_connection_mode_discovery_secure = 2,
  wlan_connection_mode_discovery_unsecure = 3,
  wlan_connection_mode_auto = 4,
  wlan_connection_mode_invalid = 5,
};

#define WLAN_CONNECTION_HIDDEN_NETWORK 0x00000001
#define WLAN_CONNECTION_ADHOC_JOIN_ONLY 0x00000002
#define WLAN_CONNECTION_IGNORE_PRIVACY_BIT 0x00000004
#define WLAN_CONNECTION_EAPOL_PASSTHROUGH 0x00000008

// The mode decides how the rest is read, above all whether strProfile is a name or XML, so set it
// first and fill the others to match. All pointers are borrowed from the caller and must stay
// valid during the call.
struct WLAN_CONNECTION_PARAMETERS {
  WLAN_CONNECTION_MODE wlanConnectionMode;
  LPCWSTR strProfile;  // profile name, or the XML of a temporary profile
  PDOT11_SSID pDot11Ssid;
  PDOT11_BSSID_LIST pDesiredBssidList;
  DOT11_BSS_TYPE dot11BssType;
  DWORD dwFlags;
};
using PWLAN_CONNECTION_PARAMETERS = WLAN_CONNECTION_PARAMETERS*;

// Rates are in kb/s, unlike the 500 kb/s units of WLAN_RATE_SET: 54 Mb/s is 54000 here and 108
// there.
struct WLAN_ASSOCIATION_ATTRIBUTES {
  DOT11_SSID dot11Ssid;
  DOT11_BSS_TYPE dot11BssType;
  DOT11_MAC_ADDRESS dot11Bssid;
  DOT11_PHY_TYPE dot11PhyType;
  ULONG uDot11PhyIndex;
  WLAN_SIGNAL_QUALITY wlanSignalQuality;
  ULONG ulRxRate;  // kb/s
  ULONG ulTxRate;
};

struct WLAN_SECURITY_ATTRIBUTES {
  BOOL bSecurityEnabled;
  BOOL bOneXEnabled;
  DOT11_AUTH_ALGORITHM dot11AuthAlgorithm;
  DOT11_CIPHER_ALGORITHM dot11CipherAlgorithm;
};

// A snapshot of the current connection, meaningful only while the interface is connected. Check
// isState before using the nested attributes, since they can change as soon as the query returns.
struct WLAN_CONNECTION_ATTRIBUTES {
  WLAN_INTERFACE_STATE isState;
  WLAN_CONNECTION_MODE wlanConnectionMode;
  WCHAR strProfileName[WLAN_MAX_NAME_LENGTH];
  WLAN_ASSOCIATION_ATTRIBUTES wlanAssociationAttributes;
  WLAN_SECURITY_ATTRIBUTES wlanSecurityAttributes;
};
using PWLAN_CONNECTION_ATTRIBUTES = WLAN_CONNECTION_ATTRIBUTES*;

// ---- Interface settings ----------------------------------------------------------------

enum WLAN_INTF_OPCODE : INT {
  // The start and end values are range markers, not settings to query. The opcode determines the
  // type behind the untyped data pointer, so cast according to the opcode and check the returned
  // size first.
  wlan_intf_opcode_autoconf_start = 0x000000000,
  wlan_intf_opcode_autoconf_enabled = 1,
  wlan_intf_opcode_background_scan_enabled = 2,
  wlan_intf_opcode_media_streaming_mode = 3,
  wlan_intf_opcode_radio_state = 4,
  wlan_intf_opcode_bss_type = 5,
  wlan_intf_opcode_interface_state = 6,
  wlan_intf_opcode_current_connection = 7,
  wlan_intf_opcode_channel_number = 8,
  wlan_intf_opcode_supported_infrastructure_auth_cipher_pairs = 9,
  wlan_intf_opcode_supported_adhoc_auth_cipher_pairs = 10,
  wlan_intf_opcode_supported_country_or_region_string_list = 11,
  wlan_intf_opcode_current_operation_mode = 12,
  wlan_intf_opcode_autoconf_end = 0x0FFFFFFF,
  // Opcodes from this range are answered by the media-specific module rather than
  // auto-configuration, which is why the numbering jumps here instead of continuing from 12.
  wlan_intf_opcode_msm_start = 0x10000100,
  wlan_intf_opcode_statistics = 0x10000101,
  wlan_intf_opcode_rssi = 0x10000102,
  wlan_intf_opcode_msm_end = 0x1FFFFFFF,
  wlan_intf_opcode_security_start = 0x20010000,
  wlan_intf_opcode_security_end = 0x2FFFFFFF,
  wlan_intf_opcode_ihv_start = 0x30000000,
  wlan_intf_opcode_ihv_end = 0x3FFFFFFF,
};

// Tells where a queried setting comes from. A value set by group policy is one the user cannot
// expect to override.
enum WLAN_OPCODE_VALUE_TYPE : INT {
  wlan_opcode_value_type_query_only = 0,
  wlan_opcode_value_type_set_by_group_policy = 1,
  wlan_opcode_value_type_set_by_user = 2,
  wlan_opcode_value_type_invalid = 3,
};

// Despite its prefix, pAuthCipherPairList is an inline array and not a pointer. The pairs start at
// offset 4 and take 8 bytes, so five of them need 4 + 5 * 8 = 44 bytes.
struct WLAN_AUTH_CIPHER_PAIR_LIST {
  DWORD dwNumberOfItems;
  DOT11_AUTH_CIPHER_PAIR pAuthCipherPairList[1];
};
using PWLAN_AUTH_CIPHER_PAIR_LIST = WLAN_AUTH_CIPHER_PAIR_LIST*;

// Counters are 64-bit running totals. A rate or a recent figure comes from subtracting two
// samples, not from one reading.
struct WLAN_MAC_FRAME_STATISTICS {
  ULONGLONG ullTransmittedFrameCount;
  ULONGLONG ullReceivedFrameCount;
  ULONGLONG ullWEPExcludedCount;
  ULONGLONG ullTKIPLocalMICFailures;
  ULONGLONG ullTKIPReplays;
  ULONGLONG ullTKIPICVErrorCount;
  ULONGLONG ullCCMPReplays;
  ULONGLONG ullCCMPDecryptErrors;
  ULONGLONG ullWEPUndecryptableCount;
  ULONGLONG ullWEPICVErrorCount;
  ULONGLONG ullDecryptSuccessCount;
  ULONGLONG ullDecryptFailureCount;
};

struct WLAN_PHY_FRAME_STATISTICS {
  ULONGLONG ullTransmittedFrameCount;
  ULONGLONG ullMulticastTransmittedFrameCount;
  ULONGLONG ullFailedCount;
  ULONGLONG ullRetryCount;
  ULONGLONG ullMultipleRetryCount;
  ULONGLONG ullMaxTXLifetimeExceededCount;
  ULONGLONG ullTransmittedFragmentCount;
  ULONGLONG ullRTSSuccessCount;
  ULONGLONG ullRTSFailureCount;
  ULONGLONG ullACKFailureCount;
  ULONGLONG ullReceivedFrameCount;
  ULONGLONG ullMulticastReceivedFrameCount;
  ULONGLONG ullPromiscuousReceivedFrameCount;
  ULONGLONG ullMaxRXLifetimeExceededCount;
  ULONGLONG ullFrameDuplicateCount;
  ULONGLONG ullReceivedFragmentCount;
  ULONGLONG ullPromiscuousReceivedFragmentCount;
  ULONGLONG ullFCSErrorCount;
};

// Separate MAC counters cover unicast and multicast frames, and one PHY record follows per PHY.
// The alignment of ULONGLONG can leave padding between dwNumberOfPhys and PhyCounters, so take the
// offset from the compiler instead of adding field sizes.
struct WLAN_STATISTICS {
  ULONGLONG ullFourWayHandshakeFailures;
  ULONGLONG ullTKIPCounterMeasuresInvoked;
  ULONGLONG ullReserved;
  WLAN_MAC_FRAME_STATISTICS MacUcastCounters;
  WLAN_MAC_FRAME_STATISTICS MacMcastCounters;
  DWORD dwNumberOfPhys;
  WLAN_PHY_FRAME_STATISTICS PhyCounters[1];  // dwNumberOfPhys entries
};
using PWLAN_STATISTICS = WLAN_STATISTICS*;

// ---- Notifications ---------------------------------------------------------------------

#define WLAN_NOTIFICATION_SOURCE_NONE 0x00000000
// Sources are bits, so a registration can combine them: ACM and MSM together are 0x08 | 0x10 =
// 0x18.
#define WLAN_NOTIFICATION_SOURCE_ONEX 0x00000004
#define WLAN_NOTIFICATION_SOURCE_ACM 0x00000008
#define WLAN_NOTIFICATION_SOURCE_MSM 0x00000010
#define WLAN_NOTIFICATION_SOURCE_SECURITY 0x00000020
#define WLAN_NOTIFICATION_SOURCE_IHV 0x00000040
#define WLAN_NOTIFICATION_SOURCE_ALL 0x0000FFFF

// Codes are unique only within their source. Here 7 means a scan completed, whereas 7 from the MSM
// source reports a radio change, so check NotificationSource before switching on the code.
enum WLAN_NOTIFICATION_ACM : INT {
  wlan_notification_acm_start = 0,
  wlan_notification_acm_autoconf_enabled = 1,
  wlan_notification_acm_autoconf_disabled = 2,
  wlan_notification_acm_background_scan_enabled = 3,
  wlan_notification_acm_background_scan_disabled = 4,
  wlan_notification_acm_bss_type_change = 5,
  wlan_notification_acm_power_setting_change = 6,
  wlan_notification_acm_scan_complete = 7,
  wlan_notification_acm_scan_fail = 8,
  wlan_notification_acm_connection_start = 9,
  wlan_notification_acm_connection_complete = 10,
  wlan_notification_acm_connection_attempt_fail = 11,
  wlan_notification_acm_filter_list_change = 12,
  wlan_notification_acm_interface_arrival = 13,
  wlan_notification_acm_interface_removal = 14,
  wlan_notification_acm_profile_change = 15,
  wlan_notification_acm_profile_name_change = 16,
  wlan_notification_acm_profiles_exhausted = 17,
  wlan_notification_acm_network_not_available = 18,
  wlan_notification_acm_network_available = 19,
  wlan_notification_acm_disconnecting = 20,
  wlan_notification_acm_disconnected = 21,
  wlan_notification_acm_adhoc_network_state_change = 22,
  wlan_notification_acm_end = 23,
};

// These follow the steps of a link at driver level and arrive alongside the ACM codes. A connected
// code here is not the ACM's connection_complete, which has a different number, 10, and a
// different record.
enum WLAN_NOTIFICATION_MSM : INT {
  wlan_notification_msm_start = 0,
  wlan_notification_msm_associating = 1,
  wlan_notification_msm_associated = 2,
  wlan_notification_msm_authenticating = 3,
  wlan_notification_msm_connected = 4,
  wlan_notification_msm_roaming_start = 5,
  wlan_notification_msm_roaming_end = 6,
  wlan_notification_msm_radio_state_change = 7,
  wlan_notification_msm_signal_quality_change = 8,
  wlan_notification_msm_disassociating = 9,
  wlan_notification_msm_disconnected = 10,
  wlan_notification_msm_peer_join = 11,
  wlan_notification_msm_peer_leave = 12,
  wlan_notification_msm_adapter_removal = 13,
  wlan_notification_msm_adapter_operation_mode_change = 14,
  wlan_notification_msm_end = 15,
};

// The header is the same for all sources; only pData varies. Test pData for null and dwDataSize
// against the expected record before casting, because some notifications carry no data. Anything
// needed later must be copied out, not just the pointer.
struct WLAN_NOTIFICATION_DATA {
  DWORD NotificationSource;
  DWORD NotificationCode;
  GUID InterfaceGuid;
  DWORD dwDataSize;
  PVOID pData;  // valid only during the callback
};
using PWLAN_NOTIFICATION_DATA = WLAN_NOTIFICATION_DATA*;
using L2_NOTIFICATION_DATA = WLAN_NOTIFICATION_DATA;

using WLAN_NOTIFICATION_CALLBACK = void(WINAPI*)(PWLAN_NOTIFICATION_DATA, PVOID);

// The data of the ACM connection notifications (start, complete, attempt fail, disconnecting,
// disconnected).
struct WLAN_CONNECTION_NOTIFICATION_DATA {
  WLAN_CONNECTION_MODE wlanConnectionMode;
  WCHAR strProfileName[WLAN_MAX_NAME_LENGTH];
  DOT11_SSID dot11Ssid;
  DOT11_BSS_TYPE dot11BssType;
  BOOL bSecurityEnabled;
  // The outcome of the attempt. A connection_complete notification also arrives for a failed
  // connection, so test this against WLAN_REASON_CODE_SUCCESS instead of trusting the code alone.
  WLAN_REASON_CODE wlanReasonCode;
  DWORD dwFlags;
  // Trailing text that starts inside the struct, so an empty string needs no extra room.
  // NotificationPacker sends it empty.
  WCHAR strProfileXml[1];
};

// The data of the MSM connection notifications.
struct WLAN_MSM_NOTIFICATION_DATA {
  // The leading fields match the connection record up to dot11BssType, but a MAC address follows
  // here, so the two structs are not interchangeable and the reason code sits at a different
  // offset.
  WLAN_CONNECTION_MODE wlanConnectionMode;
  WCHAR strProfileName[WLAN_MAX_NAME_LENGTH];
  DOT11_SSID dot11Ssid;
  DOT11_BSS_TYPE dot11BssType;
  DOT11_MAC_ADDRESS dot11MacAddr;
  BOOL bSecurityEnabled;
  // NotificationPacker reports both peer flags as FALSE, so they cannot be used to detect the
  // first or last peer of an ad hoc network.
  BOOL bFirstPeer;
  BOOL bLastPeer;
  WLAN_REASON_CODE wlanReasonCode;
};

// ---- Profiles --------------------------------------------------------------------------

#define WLAN_PROFILE_GROUP_POLICY 0x00000001
// A profile with neither this bit nor the group policy bit is an all-user profile, so that case is
// recognised by the absence of flags.
#define WLAN_PROFILE_USER 0x00000002
#define WLAN_PROFILE_GET_PLAINTEXT_KEY 0x00000004

struct WLAN_PROFILE_INFO {
  WCHAR strProfileName[WLAN_MAX_NAME_LENGTH];
  DWORD dwFlags;
};
using PWLAN_PROFILE_INFO = WLAN_PROFILE_INFO*;

// Entries are in preference order, which auto-connect follows, so sorting the list for display
// loses information.
struct WLAN_PROFILE_INFO_LIST {
  DWORD dwNumberOfItems;
  DWORD dwIndex;
  WLAN_PROFILE_INFO ProfileInfo[1];  // dwNumberOfItems entries
};
using PWLAN_PROFILE_INFO_LIST = WLAN_PROFILE_INFO_LIST*;

// These sit at bit 16 and above, clear of the low-bit profile flags, so they can share a DWORD
// with them.
#define WLAN_PROFILE_CONNECTION_MODE_SET_BY_CLIENT 0x00010000
#define WLAN_PROFILE_CONNECTION_MODE_AUTO 0x00020000
#define WLAN_SET_EAPHOST_DATA_ALL_USERS 0x00000001

// The three masks nest: 0x20021 contains all bits of 0x20001, and 0x70023 contains all bits of
// 0x20021. Test with (granted & mask) == mask, since a plain non-zero test would let read access
// pass for write access.
#define WLAN_READ_ACCESS 0x00020001u
#define WLAN_EXECUTE_ACCESS 0x00020021u
#define WLAN_WRITE_ACCESS 0x00070023u

// Extra information elements a scan's probe requests carry.
#define WLAN_MAX_RAW_DATA_SIZE 240
// The blob starts at offset 4 and is dwDataSize bytes long. Ten bytes of elements need a block of
// 14, while sizeof alone gives 8 because of padding.
struct WLAN_RAW_DATA {
  DWORD dwDataSize;
  BYTE DataBlob[1];
};
using PWLAN_RAW_DATA = WLAN_RAW_DATA*;

#define DOT11_OPERATION_MODE_EXTENSIBLE_STATION 0x00000001

#define WLAN_API_VERSION_1_0 0x00000001
#define WLAN_API_VERSION_2_0 0x00000002

// ---- Functions -------------------------------------------------------------------------

DWORD WINAPI WlanOpenHandle(DWORD dwClientVersion, PVOID pReserved, PDWORD pdwNegotiatedVersion,
                            PHANDLE phClientHandle);
// Because it waits for running callbacks, a callback must not close its own handle, and the caller
// must not hold a lock that the callback needs. Once it returns, the callback context can be
// destroyed.
DWORD WINAPI WlanCloseHandle(HANDLE hClientHandle, PVOID pReserved);
DWORD WINAPI WlanEnumInterfaces(HANDLE hClientHandle, PVOID pReserved,
                                PWLAN_INTERFACE_INFO_LIST* ppInterfaceList);
DWORD WINAPI WlanGetInterfaceCapability(HANDLE hClientHandle, const GUID* pInterfaceGuid,
                                        PVOID pReserved, PWLAN_INTERFACE_CAPABILITY* ppCapability);
// Only starts the scan. Results are ready when a scan_complete or scan_fail notification arrives,
// so register before calling, or a quick answer can be missed.
DWORD WINAPI WlanScan(HANDLE hClientHandle, const GUID* pInterfaceGuid, const DOT11_SSID* pDot11Ssid,
                      const WLAN_RAW_DATA* pIeData, PVOID pReserved);
DWORD WINAPI WlanGetAvailableNetworkList(HANDLE hClientHandle, const GUID* pInterfaceGuid, DWORD dwFlags,
                                         PVOID pReserved, PWLAN_AVAILABLE_NETWORK_LIST* ppAvailableNetworkList);
// A null SSID asks for all networks; with an SSID given, the BSS type and security flag narrow the
// result as well.
DWORD WINAPI WlanGetNetworkBssList(HANDLE hClientHandle, const GUID* pInterfaceGuid,
                                   const DOT11_SSID* pDot11Ssid, DOT11_BSS_TYPE dot11BssType,
                                   BOOL bSecurityEnabled, PVOID pReserved, PWLAN_BSS_LIST* ppWlanBssList);
// The block returned in ppData is typed by OpCode and belongs to the caller until freed.
DWORD WINAPI WlanQueryInterface(HANDLE hClientHandle, const GUID* pInterfaceGuid, WLAN_INTF_OPCODE OpCode,
                                PVOID pReserved, PDWORD pdwDataSize, PVOID* ppData,
                                WLAN_OPCODE_VALUE_TYPE* pWlanOpcodeValueType);
DWORD WINAPI WlanSetInterface(HANDLE hClientHandle, const GUID* pInterfaceGuid, WLAN_INTF_OPCODE OpCode,
                              DWORD dwDataSize, const void* pData, PVOID pReserved);
// The source mask replaces the handle's previous one instead of adding to it, so pass the full set
// wanted. WLAN_NOTIFICATION_SOURCE_NONE stops delivery. The context must be usable from another
// thread.
DWORD WINAPI WlanRegisterNotification(HANDLE hClientHandle, DWORD dwNotifSource, BOOL bIgnoreDuplicate,
                                      WLAN_NOTIFICATION_CALLBACK funcCallback, PVOID pCallbackContext,
                                      PVOID pReserved, PDWORD pdwPrevNotifSource);
// Success means the request was accepted, not that the link is up. The result comes later through
// the ACM connection notifications, with the reason code in their record.
DWORD WINAPI WlanConnect(HANDLE hClientHandle, const GUID* pInterfaceGuid,
                         const WLAN_CONNECTION_PARAMETERS* pConnectionParameters, PVOID pReserved);
DWORD WINAPI WlanDisconnect(HANDLE hClientHandle, const GUID* pInterfaceGuid, PVOID pReserved);
// When the XML is rejected, the return value says only that it failed; pdwReasonCode holds the
// detail, usually from the 0x80000 range.
DWORD WINAPI WlanSetProfile(HANDLE hClientHandle, const GUID* pInterfaceGuid, DWORD dwFlags,
                            LPCWSTR strProfileXml, LPCWSTR strAllUserProfileSecurity, BOOL bOverwrite,
                            PVOID pReserved, DWORD* pdwReasonCode);
// pdwFlags works in both directions: on input it can carry WLAN_PROFILE_GET_PLAINTEXT_KEY, on
// output it describes the profile, so initialise it before the call.
DWORD WINAPI WlanGetProfile(HANDLE hClientHandle, const GUID* pInterfaceGuid, LPCWSTR strProfileName,
                            PVOID pReserved, LPWSTR* pstrProfileXml, DWORD* pdwFlags, DWORD* pdwGrantedAccess);
DWORD WINAPI WlanGetProfileList(HANDLE hClientHandle, const GUID* pInterfaceGuid, PVOID pReserved,
                                PWLAN_PROFILE_INFO_LIST* ppProfileList);
DWORD WINAPI WlanDeleteProfile(HANDLE hClientHandle, const GUID* pInterfaceGuid, LPCWSTR strProfileName,
                               PVOID pReserved);
DWORD WINAPI WlanSetProfileList(HANDLE hClientHandle, const GUID* pInterfaceGuid, DWORD dwItems,
                                LPCWSTR* strProfileNames, PVOID pReserved);
// Positions count from 0, the most preferred, and moving one profile shifts others.
DWORD WINAPI WlanSetProfilePosition(HANDLE hClientHandle, const GUID* pInterfaceGuid,
                                    LPCWSTR strProfileName, DWORD dwPosition, PVOID pReserved);
DWORD WINAPI WlanSetProfileEapXmlUserData(HANDLE hClientHandle, const GUID* pInterfaceGuid,
                                          LPCWSTR strProfileName, DWORD dwFlags, LPCWSTR strEapXmlUserData,
                                          PVOID pReserved);
// The buffer size is in WCHARs, not bytes; passing sizeof of a WCHAR array would overstate it. The
// text goes into the caller's buffer, so there is nothing to free.
DWORD WINAPI WlanReasonCodeToString(DWORD dwReasonCode, DWORD dwBufferSize, WCHAR* pStringBuffer,
                                    PVOID pReserved);
// Memory from here pairs with WlanFreeMemory, not with free or delete.
PVOID WINAPI WlanAllocateMemory(DWORD dwMemorySize);
void WINAPI WlanFreeMemory(PVOID pMemory);

// Layouts the program and the service agree on byte for byte.
static_assert(sizeof(DOT11_SSID) == 36);
static_assert(sizeof(NDIS_OBJECT_HEADER) == 4);
// 4 + 4 + 4 + 6 is 18, rounded up to 20 by the four-byte alignment.
static_assert(sizeof(DOT11_BSSID_LIST) == 20);
static_assert(offsetof(DOT11_BSSID_LIST, BSSIDs) == 12);
static_assert(sizeof(WLAN_PHY_RADIO_STATE) == 12);
// GUID, description and state add up exactly, so this also proves there is no padding between
// array elements.
static_assert(sizeof(WLAN_INTERFACE_INFO) == 16 + sizeof(WCHAR) * WLAN_MAX_NAME_LENGTH + 4);
static_assert(offsetof(WLAN_BSS_ENTRY, dot11Bssid) == 40);
// Sums mode, profile name, SSID, BSS type and security flag. Inserting or reordering a field
// before the reason code fails the build here instead of shifting what clients read.
static_assert(offsetof(WLAN_CONNECTION_NOTIFICATION_DATA, wlanReasonCode) ==
              4 + sizeof(WCHAR) * WLAN_MAX_NAME_LENGTH + 36 + 4 + 4);
