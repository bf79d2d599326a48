// Reads the scenario's "world" section into access points and cells.
//
//   "world": {"networks": [{
//     "id": "home", "ssid": "Lindqvist", "hidden": false, "bssid": "00-1A-2B-3C-4D-5E",
//     "type": "infrastructure" | "adhoc", "channel": 6, "signal": -52, "quality": 84,
//     "beaconPeriod": 100, "capability": 1073, "present": true,
//     "rates": [1, 2, 5.5, 11, 6, 9, 12, 18, 24, 36, 48, 54], "basicRates": [1, 2, 5.5, 11],
//     "security": {"type": "open" | "wep" | "wpa-psk" | "wpa2-psk" | "wpa-wpa2-psk" |
//                          "wpa" | "wpa2" | "wpa-wpa2",
//                  "auth": "open" | "shared" (WEP), "keys": ["hex or 5/13 ASCII", ...],
//                  "keyIndex": 0, "ciphers": ["tkip", "aes"], "passphrase": "...",
//                  "psk": "64 hex digits", "identity": "...", "password": "...",
//                  "certHash": "hex"},
//     "ht": {"capabilities": "0x016E", "ampduParams": 23, "streams": 2, "width40": true,
//            "secondaryOffset": 1 | 3, "operationMode": 0, "nonGreenfield": false,
//            "obssNonHt": false, "rifs": false, "vendor": true, "coexistence": false},
//     "wps": {"state": "configured" | "unconfigured", "version": 16, "locked": false,
//             "selectedRegistrar": false, "devicePasswordId": 4, "configMethods": 392,
//             "uuid": "32 hex digits", "manufacturer": "...", "model": "...",
//             "modelNumber": "...", "serialNumber": "...", "deviceName": "...",
//             "rfBands": 1, "pushButton": true,
//             "credentials": [{"ssid": "...", "authType": 32, "encrType": 8, "keyIndex": 0,
//                              "key": "...", "mac": "...", "ssidLength": 40, "keyLength": 90}]},
//     "ccx": {"version": 4, "ckip": false, "cmic": false, "cckm": false},
//     "extraElements": ["DD0500409603..."]}]}
//
// Numbers may also be given as "0x..." text. Entries that cannot be read (no BSSID, a channel
// in no band, bad hex) are skipped and reported through errors as
// "world.networks[<index>]: <what is wrong>".
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "sim/world/AccessPoint.h"

namespace sim {

class WorldReader {
 public:
  static std::vector<AccessPoint> read(const nlohmann::json& world,
                                       std::vector<std::string>* errors = nullptr);
  static AccessPoint readOne(const nlohmann::json& entry, std::string* error);

  // "00-1A-2B-3C-4D-5E" or "00:1a:..."; false when it is not six hex pairs.
  static bool parseMac(const std::string& text, MacAddress& out);
  // Pairs of hex digits, blanks allowed between pairs; false on anything else.
  static bool parseHex(const std::string& text, Bytes& out);
};

}  // namespace sim
