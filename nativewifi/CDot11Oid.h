// One wrapper per driver request of the native 802.11 driver model (0x0D01xxxx, 0x0E01xxxx,
// most records with an NDIS object header) and some vendor requests. Queries go through
// QueryOid, sets through SetOid with 3 attempts (a failed set is queued for retry there).
// Every wrapper returns the transport's result (TRUE on success) and nothing else.
#pragma once

#include "platform/Platform.h"

class CDot11Oid {
 public:
  // Called by the program.
  BOOL SetDesiredBssid(const BYTE mac[6]);
  BOOL SetRtsThreshold(DWORD value);
  BOOL SetFragmentationThreshold(DWORD value);
  BOOL SetTxPowerLevel(DWORD level);
  BOOL SetAdhocFrequency(DWORD frequencyKHz);
  BOOL SetWpsCredentialFlag(DWORD flag);
  BOOL DisconnectRequest();

  // Offered.
  BOOL QueryDesiredBssid(BYTE mac[6]);
  BOOL QueryRtsThreshold(DWORD* value);
  BOOL QueryFragmentationThreshold(DWORD* value);
  BOOL QueryTxPower(DWORD* value);
  BOOL SetOperationMode(DWORD mode);
  BOOL QueryOperationMode(DWORD* mode);
  BOOL QueryWepIcvErrorCount(DWORD* count);
  BOOL QueryRaw0341(BYTE out[16]);
  BOOL SetOperationalRateSet(const BYTE rates[126], DWORD length);
  BOOL QueryOperationalRateSet(BYTE rates[126], DWORD* length);
  BOOL SetWirelessMode(DWORD mode);
  BOOL QueryWirelessMode(DWORD* mode);
  BOOL SetCountryRegion(DWORD region);
  BOOL QueryCountryRegion(DWORD* region);
  BOOL QueryMacAddress(BYTE mac[6]);
  BOOL QueryBssList(BYTE* buffer, ULONG size);
  // The number of PHY types and the 256 bytes of their list.
  BOOL QuerySupportedPhyTypes(DWORD* count, BYTE types[256]);
  BOOL QueryCounters(DWORD counters[13]);
  BOOL ScanRequest();
  BOOL SetDesiredBssType(DWORD type);
  BOOL QueryDesiredBssType(DWORD* type);
  BOOL SetAuthAlgorithm(DWORD algorithm);
  BOOL QueryAuthAlgorithm(DWORD* algorithm);
  BOOL ConnectRequest();
  BOOL SetDesiredSsid(const NDIS_802_11_SSID& ssid);
  BOOL QueryDesiredSsid(NDIS_802_11_SSID* ssid);
  BOOL SetUnicastCipher(DWORD cipher);
  BOOL QueryUnicastCipher(DWORD* cipher);
  BOOL SetMulticastCipher(DWORD cipher);
  BOOL QueryMulticastCipher(DWORD* cipher);
  BOOL QueryNativeValue(DWORD* value);
  BOOL SetValue0342(DWORD value);
  BOOL QueryValue0342(DWORD* value);
  BOOL QueryPowerManagement(DWORD* value);
  // Wireless mode 1 → PHY 5, 2 → 4, 4 → 6, other → 0; the query maps back 4 → 2, 5 → 1,
  // 6 → 4 and leaves *mode alone for any other PHY.
  BOOL SetCurrentPhyId(DWORD wirelessMode);
  BOOL QueryCurrentPhyId(DWORD* wirelessMode);
  BOOL SetExcludeUnencrypted(BOOL exclude);
  BOOL QueryExcludeUnencrypted(BOOL* exclude);
  BOOL SetCipherDefaultKey(DWORD keyIndex, DWORD algorithm, const BYTE* key, USHORT keyLength);
  BOOL QueryCipherDefaultKey(BYTE out[24]);
  BOOL SetCipherDefaultKeyId(DWORD id);
  BOOL QueryCipherDefaultKeyId(DWORD* id);
  BOOL SetPrivacyExemptionList(const BYTE entry[6], BOOL clear);
  BOOL SetExcludedMacList(const BYTE mac[6], BOOL clear);
  BOOL ResetRequest();
  BOOL SetAutoConfiguration(BOOL on);
  BOOL QueryAutoConfiguration(DWORD* value);
  BOOL SetHtSetting(DWORD a, DWORD b, DWORD c);
  BOOL AddBlockAck(DWORD a, DWORD b, DWORD c, WORD d);
  BOOL DeleteBlockAck(DWORD a, DWORD b, DWORD c, WORD d);
  BOOL SetBlockAckCapability(DWORD a, DWORD b);
  BOOL WriteRegister(DWORD a, DWORD b, DWORD c);
  BOOL StartWps(const DWORD words[14]);
  BOOL SetWpsAssocIe(DWORD value);
  BOOL SetWpsProbeIe(DWORD value);
  BOOL SetWmmPowerSaveFlags(DWORD flags);
  BOOL SetWmmEnable(DWORD on);
  BOOL SetDirectLinkEnable(DWORD on);
  BOOL SetDirectLinkEntry(DWORD a, DWORD b, DWORD c);
  // The 996-byte credential table.
  BOOL SetWpsCredentials(const BYTE* table, ULONG length);

  // The transmit-power word of a power level.
  static DWORD TxPowerWord(DWORD level);
};
