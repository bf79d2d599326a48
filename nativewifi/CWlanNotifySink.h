// Turns Native Wifi notifications about the adapter's interface into messages for the
// controller. The service calls the callback on a thread of its own; the callback reads only
// the notification and what was fixed at construction, and posts.
#pragma once

#include "platform/Platform.h"
#include "platform/wlanapi/WlanApi.h"

class CWlanNotifySink {
 public:
  // Registers for the ACM and MSM notifications of the client handle at once.
  CWlanNotifySink(HANDLE* clientHandle, WLAN_INTERFACE_INFO* interfaceInfo, HWND owner);
  // Ends the registration while this object still exists: the service never calls back into
  // freed memory, whichever of the handle and the sink goes first.
  ~CWlanNotifySink();
  CWlanNotifySink(const CWlanNotifySink&) = delete;
  CWlanNotifySink& operator=(const CWlanNotifySink&) = delete;

  static void WINAPI Callback(PWLAN_NOTIFICATION_DATA data, PVOID context);
  // The dispatch, for one notification.
  void OnNotification(const WLAN_NOTIFICATION_DATA& data) const;

 private:
  bool IsOwnInterface(const GUID& guid) const;
  void Post(UINT message) const;

  HANDLE* m_phClient;
  WLAN_INTERFACE_INFO* m_pInterface;
  GUID m_InterfaceGuid;
  HWND m_hOwner;
};
