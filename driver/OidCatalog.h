// The OIDs the program sends to the adapter's driver. Vendor OIDs are named by their query
// form; SetOid adds the set marker to any form it is given.
#pragma once

#include "platform/Platform.h"

// Standard NDIS and 802.11 OIDs.
inline constexpr ULONG OID_GEN_DRIVER_VERSION_CODE = 0x00010110;
inline constexpr ULONG OID_GEN_MEDIA_CONNECT_STATUS_CODE = 0x00010114;
inline constexpr ULONG OID_GEN_RCV_NO_BUFFER_CODE = 0x00020105;
inline constexpr ULONG OID_802_3_CURRENT_ADDRESS_CODE = 0x01010102;
inline constexpr ULONG OID_802_11_BSSID_CODE = 0x0D010101;
inline constexpr ULONG OID_802_11_SSID_CODE = 0x0D010102;
inline constexpr ULONG OID_802_11_DISASSOCIATE_CODE = 0x0D010115;
inline constexpr ULONG OID_802_11_AUTHENTICATION_MODE_CODE = 0x0D010118;
inline constexpr ULONG OID_802_11_ENCRYPTION_STATUS_CODE = 0x0D01011B;
inline constexpr ULONG OID_802_11_DESIRED_RATES_CODE = 0x0D010210;
inline constexpr ULONG OID_802_11_BSSID_LIST_CODE = 0x0D010217;
inline constexpr ULONG OID_VENDOR_PERMANENT_ADDRESS = 0x0D010702;
// Native 802.11 OID of the one whose record names its target (the rest are in CDot11Oid).
inline constexpr ULONG OID_DOT11_CIPHER_DEFAULT_KEY_CODE = 0x0E01018B;

// Vendor OIDs, query form 0xFF0C00xx (set form 0xFF8C00xx).
inline constexpr ULONG OID_VENDOR_WIRELESS_MODE = 0xFF0C0002;
inline constexpr ULONG OID_VENDOR_COUNTRY_REGION = 0xFF0C0003;
inline constexpr ULONG OID_VENDOR_EEPROM_VERSION = 0xFF0C0004;
inline constexpr ULONG OID_VENDOR_FIRMWARE_VERSION = 0xFF0C0005;
inline constexpr ULONG OID_VENDOR_NATIVE_VALUE = 0xFF0C0006;
inline constexpr ULONG OID_VENDOR_TX_POWER = 0xFF0C0007;
inline constexpr ULONG OID_VENDOR_REGISTER_ACCESS = 0xFF0C0008;
inline constexpr ULONG OID_VENDOR_LINK_INFO = 0xFF0C0009;
inline constexpr ULONG OID_VENDOR_LINK_VALUE_0A = 0xFF0C000A;
inline constexpr ULONG OID_VENDOR_STATISTICS = 0xFF0C000B;
inline constexpr ULONG OID_VENDOR_RESET_COUNTERS = 0xFF0C000C;
inline constexpr ULONG OID_VENDOR_LINK_STATE = 0xFF0C000D;
inline constexpr ULONG OID_VENDOR_LINK_VALUE_0E = 0xFF0C000E;
inline constexpr ULONG OID_VENDOR_RSSI_0 = 0xFF0C000F;
inline constexpr ULONG OID_VENDOR_RSSI_1 = 0xFF0C0010;
inline constexpr ULONG OID_VENDOR_RSSI_2 = 0xFF0C0022;
inline constexpr ULONG OID_VENDOR_OPERATION_MODE = 0xFF0C001A;
inline constexpr ULONG OID_VENDOR_LINK_VALUE_21 = 0xFF0C0021;
inline constexpr ULONG OID_VENDOR_LINK_VALUE_23 = 0xFF0C0023;
inline constexpr ULONG OID_VENDOR_LINK_VALUE_24 = 0xFF0C0024;
inline constexpr ULONG OID_VENDOR_BA_SESSIONS = 0xFF0C0025;  // set: ADDBA request
inline constexpr ULONG OID_VENDOR_BA_CAPABILITY = 0xFF0C0026;
inline constexpr ULONG OID_VENDOR_DELBA = 0xFF0C0027;
inline constexpr ULONG OID_VENDOR_HT_PHY_MODE = 0xFF0C0028;
inline constexpr ULONG OID_VENDOR_BA_PEERS = 0xFF0C0029;
inline constexpr ULONG OID_VENDOR_WPS_START = 0xFF0C002A;
inline constexpr ULONG OID_VENDOR_WPS_ASSOC_IE = 0xFF0C002B;
inline constexpr ULONG OID_VENDOR_WPS_PROBE_IE = 0xFF0C002C;
inline constexpr ULONG OID_VENDOR_WPS_STATUS = 0xFF0C002D;
inline constexpr ULONG OID_VENDOR_WPS_CREDENTIALS = 0xFF0C002E;
inline constexpr ULONG OID_VENDOR_WPS_STARTED_AT_ADAPTER = 0xFF0C002F;
inline constexpr ULONG OID_VENDOR_WPS_CREDENTIAL_IN_USE = 0xFF0C0030;
inline constexpr ULONG OID_VENDOR_CHANNEL = 0xFF0C003B;
inline constexpr ULONG OID_VENDOR_WPS_CREDENTIALS_TO_DRIVER = 0xFF0C0049;
inline constexpr ULONG OID_VENDOR_WPS_AP_AUTO_SELECT = 0xFF0C004C;

// Vendor OIDs of the second range, query form 0xFF7101xx, set form 0xFFF101xx.
inline constexpr ULONG OID_VENDOR2_NETWORK_TYPE_SET = 0xFFF10101;
inline constexpr ULONG OID_VENDOR2_TX_CONFIG = 0xFF710111;
inline constexpr ULONG OID_VENDOR2_TX_CONFIG_SET = 0xFFF10111;
inline constexpr ULONG OID_VENDOR2_CCX_CONTROL_SET = 0xFFF1011E;
inline constexpr ULONG OID_VENDOR2_APSD_FLAGS = 0xFF71012A;
inline constexpr ULONG OID_VENDOR2_APSD_FLAGS_SET = 0xFFF1012A;
inline constexpr ULONG OID_VENDOR2_WMM_SWITCH_SET = 0xFFF1012D;
inline constexpr ULONG OID_VENDOR2_DLS_ENABLE_SET = 0xFFF10131;
inline constexpr ULONG OID_VENDOR2_DLS_TABLE = 0xFF710132;
inline constexpr ULONG OID_VENDOR2_DLS_ENTRY_SET = 0xFFF10132;
inline constexpr ULONG OID_VENDOR2_WPS_BAND_SET = 0xFFF10151;
inline constexpr ULONG OID_VENDOR2_LINK_VALUE_1F = 0x0D71011F;
inline constexpr ULONG OID_VENDOR2_DRIVER_EVENT = 0x0D710133;
inline constexpr ULONG OID_VENDOR2_RF_REGISTERS_SET = 0x0DF10120;
inline constexpr ULONG OID_VENDOR2_BASEBAND_TUNING_SET = 0x0DF10121;
inline constexpr ULONG OID_VENDOR2_SUPPORTED_RATES_SET = 0x0DF10127;

// Sets whose record names what it applies to: one register, one peer's direct link or
// block-ack session, one key index. A set of one target says nothing about another, so a newer
// set supersedes a waiting retry of such an OID only when these bytes of the two records are
// equal. Every other set holds the one value of its OID, and any newer set of it supersedes.
struct OidSetTarget {
  ULONG oid;     // either form; compared with the set marker added
  ULONG offset;  // the bytes of the record that name the target
  ULONG length;
};
inline constexpr OidSetTarget kOidSetTargets[] = {
    {OID_VENDOR_REGISTER_ACCESS, 0, 8},  // kind and offset (or id); the value follows
    {OID_VENDOR_BA_SESSIONS, 0, 8},      // ADDBA: side, peer address, TID
    {OID_VENDOR_DELBA, 0, 8},            // DELBA: side, peer address, TID
    {OID_VENDOR2_DLS_ENTRY_SET, 4, 6},   // the peer's address
    {OID_DOT11_CIPHER_DEFAULT_KEY_CODE, 4, 4},  // native default key: its key index
};
