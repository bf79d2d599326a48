// The root of the framework's class tree: a virtual destructor and the run-time class record.
#pragma once

#include "platform/mfc/CRuntimeClass.h"

class CObject {
 public:
  static const CRuntimeClass classCObject;

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* pClass) const;

 protected:
  CObject() = default;

 public:
  // Framework objects own handles and registrations; copying one would share them.
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;
};
