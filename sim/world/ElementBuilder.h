// Builds the information elements an access point's beacons and probe responses carry, byte
// for byte, from its description: SSID, rates, DS parameter set, IBSS parameter set, ERP,
// extended rates, RSN, HT capabilities and operation, extended capabilities, and the vendor
// elements (WPA, WPS, pre-standard HT, CCX), then the scenario's raw extra elements. The order
// is the one the standard gives for beacon frames.
#pragma once

#include "sim/world/AccessPoint.h"

namespace sim {

class ElementBuilder {
 public:
  static Bytes build(const AccessPoint& ap);

  // The single elements (empty when the AP has nothing of that kind). Each includes its
  // two-byte header.
  static Bytes ssid(const AccessPoint& ap);
  static Bytes supportedRates(const AccessPoint& ap);
  static Bytes extendedRates(const AccessPoint& ap);
  static Bytes dsParameterSet(const AccessPoint& ap);
  static Bytes ibssParameterSet(const AccessPoint& ap);
  static Bytes erpInformation(const AccessPoint& ap);
  static Bytes rsn(const AccessPoint& ap);
  static Bytes wpa(const AccessPoint& ap);
  static Bytes htCapabilities(const AccessPoint& ap);
  static Bytes htOperation(const AccessPoint& ap);
  static Bytes extendedCapabilities(const AccessPoint& ap);
  static Bytes vendorHt(const AccessPoint& ap);  // both pre-standard elements
  static Bytes wps(const AccessPoint& ap);       // one or more WPS elements
  static Bytes ccx(const AccessPoint& ap);       // version element, and the CKIP/CMIC one

  // Appends one element; bodies longer than 255 bytes are cut (callers split first).
  static void append(Bytes& out, std::uint8_t id, const Bytes& body);
};

}  // namespace sim
