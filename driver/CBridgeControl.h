// The control device of the bridging driver that shares the adapter: its version, and the
// setting only a version 2 driver takes.
#pragma once

#include "platform/Platform.h"

class CBridgeControl {
 public:
  static constexpr DWORD kIoctlQueryVersion = 0x80000000u;
  static constexpr DWORD kIoctlSetBridging = 0x80000004u;
  static constexpr DWORD kBridgingVersion = 2;
  static constexpr DWORD kNoVersion = 0xFFFFFFFFu;

  CBridgeControl() = default;
  ~CBridgeControl();
  CBridgeControl(const CBridgeControl&) = delete;
  CBridgeControl& operator=(const CBridgeControl&) = delete;

  // Opens "\\.\" + name for overlapped I/O that deletes the device object on close, else for
  // overlapped I/O alone; creates the object's event. FALSE when neither open succeeds.
  BOOL Open(LPCSTR name);
  void Close();
  BOOL IsOpen() const { return m_hDevice != INVALID_HANDLE_VALUE; }

  // The driver's version; kNoVersion when it cannot be asked.
  DWORD QueryVersion();
  // Sends value only to a version 2 driver; FALSE for any other or when the request fails.
  BOOL SetBridging(DWORD value);

 private:
  BOOL Control(DWORD code, DWORD* inOut, DWORD* returned);

  HANDLE m_hDevice = INVALID_HANDLE_VALUE;
  HANDLE m_hEvent = NULL;
};
