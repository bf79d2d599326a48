/*
 * Talks to a named control device through overlapped requests that are waited for, so callers see
 * plain synchronous calls. Open must succeed first; Control then serves both public requests,
 * sharing one event between them, which allows one request at a time.
 */
#include "driver/CBridgeControl.h"

#include <cstdio>

#include "platform/deviceio/Overlapped.h"

CBridgeControl::~CBridgeControl() { Close(); }

BOOL CBridgeControl::Open(LPCSTR name) {
  Close();
  if (name == NULL) return FALSE;
  const CString path = CString("\\\\.\\") + name;
  m_hDevice = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED | FILE_FLAG_DELETE_ON_CLOSE, NULL);
  if (m_hDevice == INVALID_HANDLE_VALUE) {
    m_hDevice = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, NULL);
  }
  if (m_hDevice == INVALID_HANDLE_VALUE) return FALSE;
  m_hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
  if (m_hEvent == NULL) {
    // Close releases the device too, so IsOpen is not left true without an event.
    Close();
    return FALSE;
  }
  return TRUE;
}

void CBridgeControl::Close() {
  if (m_hDevice != INVALID_HANDLE_VALUE) CloseHandle(m_hDevice);
  if (m_hEvent != NULL) CloseHandle(m_hEvent);
  m_hDevice = INVALID_HANDLE_VALUE;
  m_hEvent = NULL;
}

BOOL CBridgeControl::Control(DWORD code, DWORD* inOut, DWORD* returned) {
  if (!IsOpen()) return FALSE;
  OVERLAPPED overlapped = {};
  overlapped.hEvent = m_hEvent;
  ResetEvent(m_hEvent);
  *returned = 0;
  if (!DeviceIoControl(m_hDevice, code, inOut, sizeof *inOut, inOut, sizeof *inOut, returned, &overlapped)) {
    if (GetLastError() != ERROR_IO_PENDING) return FALSE;
  }
  // Waiting here keeps the stack OVERLAPPED and the caller's buffer alive until the driver has
  // finished with them.
  return GetOverlappedResult(m_hDevice, &overlapped, returned, TRUE);
}

DWORD CBridgeControl::QueryVersion() {
  DWORD version = kNoVersion;
  DWORD returned = 0;
  // An answer shorter than a DWORD counts as no version.
  if (!Control(kIoctlQueryVersion, &version, &returned) || returned < sizeof version) return kNoVersion;
  return version;
}

BOOL CBridgeControl::SetBridging(DWORD value) {
  if (QueryVersion() != kBridgingVersion) return FALSE;
  fputs("\nThis version support bridging.\n", stdout);
  DWORD returned = 0;
  return Control(kIoctlSetBridging, &value, &returned);
}
