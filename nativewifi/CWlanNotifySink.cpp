#include "nativewifi/CWlanNotifySink.h"

#include <cstring>

#include "controller/ControllerIds.h"

namespace {

struct CodeMessage {
  DWORD code;
  UINT message;
};

// Notifications of the adapter's own interface and the controller message each one becomes.
constexpr CodeMessage kAcmMessages[] = {
    {wlan_notification_acm_scan_complete, WMU_SCAN_COMPLETE},
    {wlan_notification_acm_scan_fail, WMU_SCAN_FAILED},
    {wlan_notification_acm_connection_complete, WMU_WLAN_CONNECTION_COMPLETE},
    {wlan_notification_acm_connection_attempt_fail, WMU_WLAN_CONNECTION_ATTEMPT_FAIL},
    {wlan_notification_acm_disconnected, WMU_WLAN_DISCONNECTED},
};
constexpr CodeMessage kMsmMessages[] = {
    {wlan_notification_msm_roaming_end, WMU_WLAN_ROAMING_END},
};

}  // namespace

CWlanNotifySink::CWlanNotifySink(HANDLE* clientHandle, WLAN_INTERFACE_INFO* interfaceInfo, HWND owner)
    : m_phClient(clientHandle), m_pInterface(interfaceInfo), m_InterfaceGuid(interfaceInfo->InterfaceGuid),
      m_hOwner(owner) {
  if (*m_phClient != NULL) {
    WlanRegisterNotification(*m_phClient, WLAN_NOTIFICATION_SOURCE_ACM | WLAN_NOTIFICATION_SOURCE_MSM, TRUE,
                             &CWlanNotifySink::Callback, this, NULL, NULL);
  }
}

CWlanNotifySink::~CWlanNotifySink() {
  if (*m_phClient != NULL) {
    WlanRegisterNotification(*m_phClient, WLAN_NOTIFICATION_SOURCE_NONE, TRUE, NULL, NULL, NULL, NULL);
  }
}

void WINAPI CWlanNotifySink::Callback(PWLAN_NOTIFICATION_DATA data, PVOID context) {
  if (data == NULL || context == NULL) return;
  static_cast<const CWlanNotifySink*>(context)->OnNotification(*data);
}

bool CWlanNotifySink::IsOwnInterface(const GUID& guid) const {
  return std::memcmp(&guid, &m_InterfaceGuid, sizeof guid) == 0;
}

void CWlanNotifySink::Post(UINT message) const { PostMessage(m_hOwner, message, 0, 0); }

void CWlanNotifySink::OnNotification(const WLAN_NOTIFICATION_DATA& data) const {
  if (data.NotificationSource == WLAN_NOTIFICATION_SOURCE_ACM) {
    if (data.NotificationCode == wlan_notification_acm_interface_arrival) {
      Post(WMU_WLAN_INTERFACE_ARRIVAL);  // any interface: the adapter may be back
      return;
    }
    if (!IsOwnInterface(data.InterfaceGuid)) return;
    // An attempt the service took and then failed (a wrong key, a network out of reach) is
    // only reported: re-applying it would rewrite the same profile every few seconds for
    // ever. The re-apply belongs to a WlanConnect the service refused (the connector).
    for (const CodeMessage& m : kAcmMessages) {
      if (m.code == data.NotificationCode) Post(m.message);
    }
    return;
  }
  if (data.NotificationSource != WLAN_NOTIFICATION_SOURCE_MSM || !IsOwnInterface(data.InterfaceGuid)) return;
  for (const CodeMessage& m : kMsmMessages) {
    if (m.code == data.NotificationCode) Post(m.message);
  }
  if (data.NotificationCode == wlan_notification_msm_radio_state_change && data.pData != NULL &&
      data.dwDataSize >= sizeof(WLAN_PHY_RADIO_STATE)) {
    WLAN_PHY_RADIO_STATE state;
    std::memcpy(&state, data.pData, sizeof state);
    if (state.dot11SoftwareRadioState == dot11_radio_state_on) Post(WMU_RADIO_ON);
    if (state.dot11SoftwareRadioState == dot11_radio_state_off) Post(WMU_RADIO_OFF);
  }
}
