// Scan records and scan-list blocks laid out as the Native Wifi layer writes them, for the
// decoder's tests, benchmark and fuzz seeds.
#pragma once

#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/ndis/NdisRecords.h"

struct BssRecordFields {
  std::vector<BYTE> elements;
  NDIS_802_11_NETWORK_INFRASTRUCTURE mode = Ndis802_11Infrastructure;
  std::string_view ssid = "net";
  BYTE lastMacByte = 1;
  ULONG beaconPeriod = 100;
  ULONG frequencyKhz = 2437000;
  LONG rssi = -50;
};

inline std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::vector<BYTE> BuildBssRecord(const BssRecordFields& fields) {
  NDIS_WLAN_BSSID_EX fixed{};
  fixed.Length = static_cast<ULONG>(kNdisBssidExFixedSize + fields.elements.size());
  const BYTE mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, fields.lastMacByte};
  std::memcpy(fixed.MacAddress, mac, sizeof mac);
  fixed.Ssid.SsidLength = static_cast<ULONG>(fields.ssid.size() <= 32 ? fields.ssid.size() : 32);
  std::memcpy(fixed.Ssid.Ssid, fields.ssid.data(), fixed.Ssid.SsidLength);
  fixed.Rssi = fields.rssi;
  fixed.NetworkTypeInUse = Ndis802_11OFDM24;
  fixed.Configuration.BeaconPeriod = fields.beaconPeriod;
  fixed.Configuration.DSConfig = fields.frequencyKhz;
  fixed.InfrastructureMode = fields.mode;
  const BYTE rates[] = {0x02, 0x04, 0x0B, 0x16, 0x0C, 0x12, 0x18, 0x24};
  std::memcpy(fixed.SupportedRates, rates, sizeof rates);
  fixed.IELength = static_cast<ULONG>(fields.elements.size());
  std::vector<BYTE> out(kNdisBssidExFixedSize);
  std::memcpy(out.data(), &fixed, kNdisBssidExFixedSize);
  out.insert(out.end(), fields.elements.begin(), fields.elements.end());
  return out;
}

// A list block of `size` bytes (zero-filled) with the records back to back; records that do
// not fit are left out, as the list builder drops them.
inline std::vector<BYTE> BuildBssList(const std::vector<std::vector<BYTE>>& records,
                                      std::size_t size = kNdisBssListBufferSize) {
  std::vector<BYTE> block(size, 0);
  std::size_t pos = sizeof(ULONG);
  ULONG count = 0;
  for (const auto& r : records) {
    if (r.size() > size - pos) break;
    std::memcpy(block.data() + pos, r.data(), r.size());
    pos += r.size();
    ++count;
  }
  std::memcpy(block.data(), &count, sizeof count);
  return block;
}
