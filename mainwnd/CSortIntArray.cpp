/*
 * Sorts the array in place through the C library's qsort, and reverses it by swapping ends inward.
 */
#include "mainwnd/CSortIntArray.h"

#include <cstdlib>
#include <utility>

int CSortIntArray::CompareInts(const void* a, const void* b) {
  const int x = *static_cast<const int*>(a);
  const int y = *static_cast<const int*>(b);
  // Compared, not subtracted, since INT_MIN - 1 would overflow.
  return x < y ? -1 : x > y ? 1 : 0;
}

void CSortIntArray::Sort() {
  if (GetSize() > 0) std::qsort(GetData(), static_cast<std::size_t>(GetSize()), sizeof(int), &CompareInts);
}

void CSortIntArray::Reverse() {
  const INT_PTR count = GetSize();
  for (INT_PTR i = 0; i < count / 2; ++i) std::swap(ElementAt(i), ElementAt(count - 1 - i));
}
