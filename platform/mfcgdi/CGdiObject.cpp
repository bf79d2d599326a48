/*
 * Manages the handle a wrapper holds, and a per-thread map of temporary wrappers for borrowed
 * handles. FromHandle reaches TempSlot, which finds or makes the entry; AfxDeleteTempGdiObjects or
 * the thread's end destroys it without deleting the handle.
 */
#include "platform/mfcgdi/CGdiObject.h"

#include <map>
#include <memory>
#include <utility>

namespace {

struct TempEntry {
  void* object;
  void (*destroy)(void*);
};

using TempMap = std::map<std::pair<void*, const void*>, TempEntry>;

// A thread's temporaries; those still there when the thread ends go with it.
struct ThreadTemps {
  TempMap map;
  ~ThreadTemps() {
    for (auto& [key, entry] : map) entry.destroy(entry.object);
  }
};

TempMap& Temps() {
  thread_local ThreadTemps temps;
  return temps.map;
}

}  // namespace

// The type tag is part of the key, so one handle asked for as CBrush and as CGdiObject gets two
// wrappers, and the casts in Temporary stay valid.
void* afx_gdi::TempSlot(void* h, const void* typeTag, void* (*make)(void*), void (*destroy)(void*)) {
  auto& temps = Temps();
  auto key = std::make_pair(h, typeTag);
  auto it = temps.find(key);
  if (it != temps.end()) return it->second.object;
  void* obj = make(h);
  temps.emplace(key, TempEntry{obj, destroy});
  return obj;
}

void AfxDeleteTempGdiObjects() {
  // Moved out first, so the thread's map is already empty while the destructors run.
  auto temps = std::move(Temps());
  Temps().clear();
  for (auto& [key, entry] : temps) entry.destroy(entry.object);
}

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  return h == nullptr ? nullptr : afx_gdi::Temporary<CGdiObject>(h);
}

BOOL CGdiObject::Attach(HGDIOBJ h) {
  if (h == nullptr || m_hObject != nullptr) return FALSE;
  m_hObject = h;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (m_hObject == nullptr) return FALSE;
  return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) {
  return Attach(::GetStockObject(index));
}
