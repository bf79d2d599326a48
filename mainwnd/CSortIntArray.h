// An int array that sorts itself ascending, or reverses its order.
#pragma once

#include "platform/Platform.h"

class CSortIntArray : public CArray<int, int> {
 public:
  void Sort();
  void Reverse();
  // The comparison of the sort: -1, 0 or 1.
  static int CompareInts(const void* a, const void* b);
};
