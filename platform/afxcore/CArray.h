// The framework's growable array template. Positions outside the array are not trapped the
// framework's way (it throws); reads give a default value, writes are ignored, and taking a
// reference to a missing element stops the program with a message, since no reference could be
// valid there.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/base/WinTypes.h"

namespace afx {
[[noreturn]] inline void ArrayIndexFault(INT_PTR index, INT_PTR size) {
  std::fprintf(stderr, "CArray: element %ld of %ld does not exist\n", static_cast<long>(index),
               static_cast<long>(size));
  std::abort();
}
}  // namespace afx

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
 public:
  CArray() = default;
  virtual ~CArray() = default;
  // Arrays are framework objects: they are copied with Copy, not by value.
  CArray(const CArray&) = delete;
  CArray& operator=(const CArray&) = delete;

  INT_PTR GetSize() const { return static_cast<INT_PTR>(m_data.size()); }
  INT_PTR GetCount() const { return GetSize(); }
  BOOL IsEmpty() const { return m_data.empty() ? TRUE : FALSE; }
  INT_PTR GetUpperBound() const { return GetSize() - 1; }

  // New elements are value-initialised (zero for plain data), as the framework does.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1) {
    if (nNewSize < 0) return;
    if (nGrowBy > 0) m_growBy = nGrowBy;
    if (nGrowBy > 0 && static_cast<std::size_t>(nNewSize) > m_data.capacity()) {
      m_data.reserve(static_cast<std::size_t>(nNewSize + nGrowBy));
    }
    m_data.resize(static_cast<std::size_t>(nNewSize));
  }
  void FreeExtra() { m_data.shrink_to_fit(); }
  void RemoveAll() { m_data.clear(); }

  TYPE GetAt(INT_PTR nIndex) const {
    if (!Valid(nIndex)) return TYPE();
    return m_data[static_cast<std::size_t>(nIndex)];
  }
  void SetAt(INT_PTR nIndex, ARG_TYPE newElement) {
    if (Valid(nIndex)) m_data[static_cast<std::size_t>(nIndex)] = newElement;
  }
  TYPE& ElementAt(INT_PTR nIndex) {
    if (!Valid(nIndex)) afx::ArrayIndexFault(nIndex, GetSize());
    return m_data[static_cast<std::size_t>(nIndex)];
  }
  const TYPE& ElementAt(INT_PTR nIndex) const {
    if (!Valid(nIndex)) afx::ArrayIndexFault(nIndex, GetSize());
    return m_data[static_cast<std::size_t>(nIndex)];
  }
  TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
  const TYPE& operator[](INT_PTR nIndex) const { return ElementAt(nIndex); }
  TYPE* GetData() { return m_data.empty() ? nullptr : m_data.data(); }
  const TYPE* GetData() const { return m_data.empty() ? nullptr : m_data.data(); }

  // Grows the array when nIndex is past its end.
  void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement) {
    if (nIndex < 0) return;
    if (nIndex >= GetSize()) SetSize(nIndex + 1);
    m_data[static_cast<std::size_t>(nIndex)] = newElement;
  }
  INT_PTR Add(ARG_TYPE newElement) {
    m_data.push_back(newElement);
    return GetSize() - 1;
  }
  // Returns the index of the first appended element.
  INT_PTR Append(const CArray& src) {
    INT_PTR old = GetSize();
    if (&src == this) {
      std::vector<TYPE> copy(m_data);
      m_data.insert(m_data.end(), copy.begin(), copy.end());
    } else {
      m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
    }
    return old;
  }
  void Copy(const CArray& src) {
    if (&src != this) m_data = src.m_data;
  }

  // Inserting past the end first grows the array to nIndex, as the framework does.
  void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount <= 0) return;
    TYPE value(newElement);  // newElement may refer into this array
    if (nIndex >= GetSize()) SetSize(nIndex);
    m_data.insert(m_data.begin() + nIndex, static_cast<std::size_t>(nCount), value);
  }
  void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray) {
    if (pNewArray == nullptr || nStartIndex < 0 || pNewArray->IsEmpty()) return;
    std::vector<TYPE> copy(pNewArray->m_data);
    if (nStartIndex >= GetSize()) SetSize(nStartIndex);
    m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
  }
  // A range that does not lie inside the array removes nothing.
  void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1) {
    if (nIndex < 0 || nCount < 0 || nIndex + nCount > GetSize()) return;
    m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
  }

 private:
  bool Valid(INT_PTR nIndex) const { return nIndex >= 0 && nIndex < GetSize(); }

  std::vector<TYPE> m_data;
  INT_PTR m_growBy = 0;
};
