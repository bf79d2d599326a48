#include "mainwnd/CSortStringArray.h"

// Passes of neighbour swaps: each pass carries the greatest string left to the end of the
// unsorted part, and a pass without a swap ends the sorting. Only a greater string is moved
// past a smaller one, so equal strings keep their order.
void CSortStringArray::SortNoCase() {
  for (INT_PTR upper = GetUpperBound(); upper > 0; --upper) {
    BOOL swapped = FALSE;
    for (INT_PTR i = 0; i < upper; ++i) {
      if (CompareAndSwap(i)) swapped = TRUE;
    }
    if (!swapped) break;
  }
}

BOOL CSortStringArray::CompareAndSwap(INT_PTR index) {
  CString* data = GetData();
  if (data[index].CompareNoCase(data[index + 1]) <= 0) return FALSE;
  CString first = data[index];
  data[index] = data[index + 1];
  data[index + 1] = first;
  return TRUE;
}

void CSortStringArray::SetAtChecked(INT_PTR index, const CString& value) { ElementAt(index) = value; }
