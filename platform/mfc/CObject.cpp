/*
 * Answers whether an object is of a given class by following base-class records from its own
 * record up to the root.
 */
#include "platform/mfc/CObject.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
  return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
    // Records are compared by address, not by class name.
    if (c == pBaseClass) return TRUE;
  }
  return FALSE;
}
