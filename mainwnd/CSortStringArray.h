// A string array that sorts itself ascending without regard to case, keeping equal strings
// in the order they had.
#pragma once

#include "platform/Platform.h"

class CSortStringArray : public CStringArray {
 public:
  void SortNoCase();
  // Sets an element that must exist; an index outside the array is the framework's
  // out-of-range fault.
  void SetAtChecked(INT_PTR index, const CString& value);
};
