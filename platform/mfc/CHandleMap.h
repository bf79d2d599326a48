// The map from window handles to framework objects. Permanent entries are the objects the
// program owns (attached or subclassed); temporary wrappers are made on demand for windows
// that have none and belong to the thread that asked, freed when that thread is idle outside
// any handler (so a pointer taken inside a handler stays valid for the whole handler, nested
// modal loops included).
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/base/WinTypes.h"

class CWnd;

class CHandleMap {
 public:
  static CHandleMap& Get();

  CWnd* LookupPermanent(HWND hWnd);
  // FALSE when hWnd already has a permanent object other than pWnd.
  BOOL SetPermanent(HWND hWnd, CWnd* pWnd);
  void RemoveHandle(HWND hWnd, CWnd* pWnd);

  // The calling thread's temporary wrapper of hWnd, made if needed (T derives from CWnd).
  template <class T>
  T* Temporary(HWND hWnd);
  // The permanent object when it is a T, else the calling thread's temporary T (what a
  // control wrapper's getters return for windows the program did not wrap).
  template <class T>
  T* FromHandleAs(HWND hWnd);
  // Frees the calling thread's temporary wrappers.
  void DeleteTemporaries();

 private:
  struct TempKey {
    HWND hWnd;
    const void* type;
    bool operator==(const TempKey& o) const { return hWnd == o.hWnd && type == o.type; }
  };
  struct TempKeyHash {
    size_t operator()(const TempKey& k) const {
      return std::hash<const void*>()(k.hWnd) ^ (std::hash<const void*>()(k.type) << 1);
    }
  };
  using TempMap = std::unordered_map<TempKey, std::unique_ptr<CWnd>, TempKeyHash>;
  static TempMap& Temps();
  static void Release(std::unique_ptr<CWnd>& p);
  static void SetTempHandle(CWnd* pWnd, HWND hWnd);

  std::mutex m_mutex;
  std::unordered_map<HWND, CWnd*> m_permanent;
};

template <class T>
T* CHandleMap::Temporary(HWND hWnd) {
  static const char kTypeTag = 0;
  TempMap& temps = Temps();
  auto& slot = temps[TempKey{hWnd, &kTypeTag}];
  if (!slot) {
    auto p = std::make_unique<T>();
    SetTempHandle(p.get(), hWnd);
    slot = std::move(p);
  }
  return static_cast<T*>(slot.get());
}

template <class T>
T* CHandleMap::FromHandleAs(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  if (auto* p = dynamic_cast<T*>(LookupPermanent(hWnd))) return p;
  return Temporary<T>(hWnd);
}
