// The framework's GDI object wrappers. A wrapper owns its handle (deleted with the wrapper)
// unless it is a temporary one from FromHandle, which belongs to the calling thread and
// lives until AfxDeleteTempGdiObjects (the framework's idle time).
#pragma once

#include "platform/gdi/Gdi.h"

class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT(google-explicit-constructor)
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ h);
  BOOL Attach(HGDIOBJ h);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int count, LPVOID buffer) const { return ::GetObjectA(m_hObject, count, buffer); }
  UINT GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }
  BOOL CreateStockObject(int index);
  BOOL UnrealizeObject() { return m_hObject != nullptr; }

  // Used by the temporary map: no deletion of the handle when the wrapper goes.
  void AttachTemporary(void* h) { m_hObject = h; }
  void DetachTemporary() { m_hObject = nullptr; }
};

// Frees the calling thread's temporary wrappers (CDC::FromHandle, CPen::FromHandle, ...).
void AfxDeleteTempGdiObjects();

namespace afx_gdi {
// The calling thread's temporary wrapper of type T for handle h (made on first use).
template <class T>
T* Temporary(void* h);
void* TempSlot(void* h, const void* typeTag, void* (*make)(void*), void (*destroy)(void*));
}  // namespace afx_gdi

template <class T>
T* afx_gdi::Temporary(void* h) {
  static const char tag = 0;
  return static_cast<T*>(TempSlot(
      h, &tag,
      [](void* handle) -> void* {
        T* t = new T;
        t->AttachTemporary(handle);
        return t;
      },
      [](void* p) {
        T* t = static_cast<T*>(p);
        t->DetachTemporary();
        delete t;
      }));
}
