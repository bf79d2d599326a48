// The framework's event object: the kernel event it creates lives as long as the object.
#pragma once

#include "platform/kernel/Kernel.h"

class CEvent {
 public:
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCSTR name = NULL,
                  LPSECURITY_ATTRIBUTES attributes = NULL)
      : m_hObject(::CreateEventA(attributes, manualReset, initiallyOwn, name)) {}
  ~CEvent() {
    if (m_hObject != NULL) ::CloseHandle(m_hObject);
  }
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  BOOL SetEvent() { return ::SetEvent(m_hObject); }
  BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
  // TRUE when the event was signalled within the time.
  BOOL Lock(DWORD timeout = INFINITE) { return ::WaitForSingleObject(m_hObject, timeout) == WAIT_OBJECT_0; }
  operator HANDLE() const { return m_hObject; }

  HANDLE m_hObject;
};
