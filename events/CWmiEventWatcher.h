// Watches the driver's WMI events and posts them to the controller.
#pragma once

#include "platform/Platform.h"

class CWmiEventWatcher {
 public:
  CWmiEventWatcher() = default;
  ~CWmiEventWatcher() { Cancel(); }

  void SetNotifyWindow(HWND window) { m_hNotifyWindow = window; }
  void SetEventClasses(LPCSTR mediaConnectClass, LPCSTR wlanEventClass);
  BOOL Register();
  void Cancel();
  // The controller's handler of the driver's WLAN event.
  void OnWlanEvent(WPARAM wParam, LPARAM lParam);

 private:
  HWND m_hNotifyWindow = NULL;
  CString m_strMediaConnectClass;
  CString m_strWlanEventClass;
  BOOL m_bRegistered = FALSE;
};
