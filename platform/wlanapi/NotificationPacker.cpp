/*
 * Delivers one service event to a client callback in the layout the Native Wifi API defines. The
 * event's kind picks the record type, which is built in a zeroed stack buffer, and pData and
 * dwDataSize then describe that buffer. The two connection-style records have their own fill
 * helpers, while the smaller ones are written in place. The callback runs synchronously on the
 * calling thread, so buffer and header outlive it but nothing after it.
 */
#include "platform/wlanapi/NotificationPacker.h"

#include <cstring>
#include <vector>

#include "platform/wlanapi/WlanText.h"

namespace plat {

namespace {

void connectionData(const sim::WlanEvent& e, WLAN_CONNECTION_NOTIFICATION_DATA& d) {
  d.wlanConnectionMode = static_cast<WLAN_CONNECTION_MODE>(e.mode);
  WlanText::copy(d.strProfileName, WLAN_MAX_NAME_LENGTH, e.profileName);
  WlanText::ssid(d.dot11Ssid, e.ssid);
  d.dot11BssType = static_cast<DOT11_BSS_TYPE>(e.bssType);
  d.bSecurityEnabled = e.securityEnabled ? TRUE : FALSE;
  d.wlanReasonCode = e.reason;
  d.dwFlags = e.flags;
  // The XML is left as an empty string. Its single WCHAR is part of the struct, so sizeof already
  // covers the terminator.
  d.strProfileXml[0] = L'\0';
}

void msmData(const sim::WlanEvent& e, WLAN_MSM_NOTIFICATION_DATA& d) {
  d.wlanConnectionMode = static_cast<WLAN_CONNECTION_MODE>(e.mode);
  WlanText::copy(d.strProfileName, WLAN_MAX_NAME_LENGTH, e.profileName);
  WlanText::ssid(d.dot11Ssid, e.ssid);
  d.dot11BssType = static_cast<DOT11_BSS_TYPE>(e.bssType);
  // Reads exactly six bytes, so peer must hold at least a full MAC address.
  std::memcpy(d.dot11MacAddr, e.peer.data(), 6);
  d.bSecurityEnabled = e.securityEnabled ? TRUE : FALSE;
  d.bFirstPeer = FALSE;
  d.bLastPeer = FALSE;
  d.wlanReasonCode = e.reason;
}

}  // namespace

void NotificationPacker::deliver(const sim::WlanEvent& e, WLAN_NOTIFICATION_CALLBACK callback, PVOID context) {
  // With no callback there is nobody to read the record, so nothing is built.
  if (!callback) return;
  WLAN_NOTIFICATION_DATA n{};
  n.NotificationSource = e.source;
  n.NotificationCode = e.code;
  n.InterfaceGuid = e.interfaceGuid;
  // Storage for the largest record, aligned for any of them.
  alignas(8) BYTE storage[sizeof(WLAN_CONNECTION_NOTIFICATION_DATA) + sizeof(WLAN_MSM_NOTIFICATION_DATA)] = {};
  using Kind = sim::WlanEvent::Kind;
  // The record follows kind alone; source and code are passed through unchecked, so whoever raises
  // the event must keep the three consistent.
  switch (e.kind) {
    // The header stays as zero-initialised: a null pData with dwDataSize 0. The callback still
    // runs.
    case Kind::None:
      break;
    case Kind::Reason: {
      auto* d = reinterpret_cast<WLAN_REASON_CODE*>(storage);
      *d = e.reason;
      n.dwDataSize = sizeof *d;
      n.pData = d;
      break;
    }
    case Kind::Connection: {
      auto* d = reinterpret_cast<WLAN_CONNECTION_NOTIFICATION_DATA*>(storage);
      connectionData(e, *d);
      n.dwDataSize = sizeof *d;
      n.pData = d;
      break;
    }
    case Kind::Msm: {
      auto* d = reinterpret_cast<WLAN_MSM_NOTIFICATION_DATA*>(storage);
      msmData(e, *d);
      n.dwDataSize = sizeof *d;
      n.pData = d;
      break;
    }
    case Kind::Radio: {
      auto* d = reinterpret_cast<WLAN_PHY_RADIO_STATE*>(storage);
      d->dwPhyIndex = e.radio.index;
      d->dot11SoftwareRadioState = static_cast<DOT11_RADIO_STATE>(e.radio.software);
      d->dot11HardwareRadioState = static_cast<DOT11_RADIO_STATE>(e.radio.hardware);
      n.dwDataSize = sizeof *d;
      n.pData = d;
      break;
    }
    case Kind::Signal: {
      auto* d = reinterpret_cast<WLAN_SIGNAL_QUALITY*>(storage);
      *d = e.signalQuality;
      n.dwDataSize = sizeof *d;
      n.pData = d;
      break;
    }
  }
  callback(&n, context);
}

}  // namespace plat
