// A string array that sorts itself ascending without regard to case, keeping equal strings
// in the order they had.
#pragma once

#include "platform/Platform.h"

class CSortStringArray : public CStringArray {
 public:
  void SortNoCase();
  // Swaps elements index and index + 1 when the first is greater without regard to case;
  // TRUE when it swapped.
  BOOL CompareAndSwap(INT_PTR index);
  // Sets an element that must exist; an index outside the array is the framework's
  // out-of-range fault.
  void SetAtChecked(INT_PTR index, const CString& value);
};
