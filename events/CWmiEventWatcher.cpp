#include "events/CWmiEventWatcher.h"

void CWmiEventWatcher::SetEventClasses(LPCSTR mediaConnectClass, LPCSTR wlanEventClass) {
  m_strMediaConnectClass = mediaConnectClass;
  m_strWlanEventClass = wlanEventClass;
}

// The machine has no WMI provider yet, so there is nothing to subscribe to.
BOOL CWmiEventWatcher::Register() {
  m_bRegistered = FALSE;
  return FALSE;
}

void CWmiEventWatcher::Cancel() { m_bRegistered = FALSE; }

void CWmiEventWatcher::OnWlanEvent(WPARAM, LPARAM) {}
