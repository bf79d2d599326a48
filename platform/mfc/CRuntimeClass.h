// The small run-time class record behind DECLARE_DYNAMIC: a class name and the record of the
// base class, enough for IsKindOf and for diagnostics that print what an object is.
#pragma once

#include "platform/base/WinTypes.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  const CRuntimeClass* m_pBaseClass;

  // True when this class is pBaseClass or derives from it.
  BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                      \
 public:                                                 \
  static const CRuntimeClass class##class_name;          \
  const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                   \
  const CRuntimeClass class_name::class##class_name = {#class_name,                      \
                                                       RUNTIME_CLASS(base_class_name)};  \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
