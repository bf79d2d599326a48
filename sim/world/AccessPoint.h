// One access point or ad hoc cell of the radio world, as the scenario describes it. The
// element builder turns it into the information elements its beacons carry; the Native Wifi
// service lists it and decides whether a connect to it succeeds. Holds keys and passwords:
// keep it out of logs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;
using MacAddress = std::array<std::uint8_t, 6>;

enum class ApAuth {
  Open,        // no privacy, or static WEP with open-system authentication
  SharedKey,   // static WEP with shared-key authentication
  Personal,    // WPA and/or WPA2 with a pre-shared key
  Enterprise,  // WPA and/or WPA2 with 802.1X
};

struct ApSecurity {
  ApAuth auth = ApAuth::Open;
  bool wep = false;                 // Open/SharedKey: privacy with static WEP keys
  std::array<Bytes, 4> wepKeys;     // the key bytes (5 or 13), empty when unset
  int wepKeyIndex = 0;              // the transmit key
  bool wpa = false;                 // a WPA (vendor) element
  bool wpa2 = false;                // an RSN element
  bool tkip = false;                // pairwise ciphers offered
  bool ccmp = false;
  std::string passphrase;           // Personal: 8..63 characters, or
  Bytes psk;                        // Personal: the 32-byte key given as 64 hex digits
  // Enterprise: the credentials the network's authentication server accepts.
  std::string identity;
  std::string password;
  std::string certHash;             // lower-case hex of the client certificate's hash
  // The authentication server's certificate: its subject name, and whether the machine's
  // root authority issued it (else an authority no store of the machine holds).
  std::string serverName;
  bool serverIssuedByMachineRoot = true;

  bool privacy() const { return wep || auth == ApAuth::Personal || auth == ApAuth::Enterprise; }
};

// 802.11n: the HT Capabilities and HT Operation elements.
struct ApHt {
  std::uint16_t capabilities = 0;   // HT Capabilities Info
  std::uint8_t ampduParams = 0x17;
  std::array<std::uint8_t, 16> mcs{};  // Supported MCS Set
  std::uint16_t extendedCapabilities = 0;
  std::uint32_t txBeamforming = 0;
  std::uint8_t asel = 0;
  std::uint8_t primaryChannel = 0;  // 0: the AP's channel
  std::uint8_t operationInfo1 = 0;  // secondary offset (bits 0-1), STA channel width (bit 2), RIFS (3)
  std::uint16_t operationInfo2 = 0; // operating mode (bits 0-1), non-greenfield present (2), ...
  std::uint16_t operationInfo3 = 0; // dual beacon, dual CTS, STBC beacon, ...
  std::array<std::uint8_t, 16> basicMcs{};
  bool width40 = false;
  bool vendorElements = false;      // also the pre-standard vendor HT elements (00-90-4C)
  bool coexistence = false;         // Extended Capabilities: 20/40 BSS coexistence management
};

// A credential the AP's registrar hands out at an enrolment. Without any in the scenario it
// hands out its own network. A declared length longer than the data is kept as given: a
// faulty registrar sends such attributes, and the adapter's driver passes them on.
struct ApWpsCredential {
  Bytes ssid;
  std::uint32_t authType = 0x01;    // WPS authentication type bits
  std::uint32_t encrType = 0x01;    // WPS encryption type bits
  std::uint32_t keyIndex = 0;
  std::string key;                  // passphrase, 64 hex digits, or WEP key text
  std::optional<MacAddress> mac;    // default: the AP's BSSID
  std::optional<std::uint32_t> ssidLength;
  std::optional<std::uint32_t> keyLength;
};

// Wi-Fi Protected Setup as the AP advertises it.
struct ApWps {
  std::uint8_t version = 0x10;
  std::uint8_t state = 2;           // 1 unconfigured, 2 configured
  bool apSetupLocked = false;
  bool hasSetupLocked = false;
  bool selectedRegistrar = false;
  std::uint16_t devicePasswordId = 0;  // 0x0004 push button, 0x0000 PIN
  std::uint16_t selectedRegistrarConfigMethods = 0;
  std::uint16_t configMethods = 0x0088;
  std::array<std::uint8_t, 16> uuid{};
  std::string manufacturer;
  std::string modelName;
  std::string modelNumber;
  std::string serialNumber;
  std::string deviceName;
  std::uint8_t rfBands = 1;         // 1 2.4 GHz, 2 5 GHz, 3 both
  bool pushButton = false;          // the AP has a push button (config methods carry it)
  std::vector<ApWpsCredential> credentials;  // empty: the AP's own network
  std::string labelPin;             // the PIN on the AP's label, for an outside registrar
  std::string registrarPin;         // the enrollee PIN entered at the AP's own registrar
  bool wrongNonce = false;          // a faulty registrar: its M4 carries another nonce

  // The registrar is open for a push-button enrolment now.
  bool inPushButtonMode() const { return selectedRegistrar && devicePasswordId == 0x0004; }
};

// the vendor compatibility extensions.
struct ApCcx {
  std::uint8_t version = 4;
  bool ckip = false;
  bool cmic = false;
  bool cckm = false;
};

struct AccessPoint {
  std::string id;                   // the scenario's name for it
  Bytes ssid;                       // 0..32 bytes
  bool hidden = false;              // beacons carry an empty SSID
  MacAddress bssid{};
  bool adhoc = false;               // an IBSS cell rather than an infrastructure BSS
  int channel = 1;
  int signalDbm = -60;
  int linkQuality = -1;             // 0..100; -1: derived from the signal
  std::uint16_t beaconPeriod = 100;
  std::uint16_t capability = 0;     // capability information as the beacons carry it
  Bytes rates;                      // 500 kb/s units, bit 7 set on basic rates
  ApSecurity security;
  std::optional<ApHt> ht;
  std::optional<ApWps> wps;
  std::optional<ApCcx> ccx;
  std::vector<Bytes> extraElements; // whole elements (id, length, body) appended as given
  bool present = true;              // in range now (timeline events change it)

  bool is5GHz() const { return channel > 14; }
  int quality() const;
  std::uint32_t centerFrequencyKhz() const;
};

}  // namespace sim
