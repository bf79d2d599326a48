// The framework's associative container. Iteration with GetStartPosition/GetNextAssoc visits
// the keys in ascending order; callers of the framework may not rely on any order, and a fixed
// one keeps runs reproducible.
#pragma once

#include <map>

#include "platform/afxcore/Position.h"
#include "platform/base/WinTypes.h"

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
 public:
  CMap() = default;
  virtual ~CMap() = default;
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;

  INT_PTR GetCount() const { return static_cast<INT_PTR>(m_map.size()); }
  INT_PTR GetSize() const { return GetCount(); }
  BOOL IsEmpty() const { return m_map.empty() ? TRUE : FALSE; }

  BOOL Lookup(ARG_KEY key, VALUE& rValue) const {
    auto it = m_map.find(key);
    if (it == m_map.end()) return FALSE;
    rValue = it->second;
    return TRUE;
  }
  // Inserts a default value when the key is new.
  VALUE& operator[](ARG_KEY key) { return m_map[key]; }
  void SetAt(ARG_KEY key, ARG_VALUE newValue) { m_map[key] = newValue; }
  BOOL RemoveKey(ARG_KEY key) { return m_map.erase(key) != 0 ? TRUE : FALSE; }
  void RemoveAll() { m_map.clear(); }

  POSITION GetStartPosition() const {
    return m_map.empty() ? nullptr : ToPosition(m_map.begin());
  }
  // Reads the entry at rNextPosition and moves it to the next entry (NULL after the last).
  void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const {
    if (rNextPosition == nullptr) return;
    const auto* entry = reinterpret_cast<const typename Map::value_type*>(rNextPosition);
    auto it = m_map.find(entry->first);
    if (it == m_map.end()) {
      rNextPosition = nullptr;
      return;
    }
    rKey = it->first;
    rValue = it->second;
    ++it;
    rNextPosition = it == m_map.end() ? nullptr : ToPosition(it);
  }

 private:
  using Map = std::map<KEY, VALUE>;
  static POSITION ToPosition(typename Map::const_iterator it) {
    return reinterpret_cast<POSITION>(const_cast<typename Map::value_type*>(&*it));
  }

  Map m_map;
};
