// The framework's array of strings.
#pragma once

#include "platform/afxcore/CArray.h"
#include "platform/afxcore/CString.h"

class CStringArray : public CArray<CString, const CString&> {
 public:
  // The framework adds a C string directly; the conversion makes one copy.
  INT_PTR Add(LPCTSTR newElement) { return CArray::Add(CString(newElement)); }
  INT_PTR Add(const CString& newElement) { return CArray::Add(newElement); }
};
