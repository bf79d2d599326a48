#include "mainwnd/CSortStringArray.h"

#include <algorithm>

// A stable sort gives what repeated passes of neighbour swaps give (each swap only moves a
// string past a greater one), in n log n comparisons instead of n squared.
void CSortStringArray::SortNoCase() {
  CString* first = GetData();
  if (first == NULL) return;
  std::stable_sort(first, first + GetSize(),
                   [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}

void CSortStringArray::SetAtChecked(INT_PTR index, const CString& value) { ElementAt(index) = value; }
