/*
 * Finds the framework object that belongs to a window handle. Permanent entries share one map
 * under a mutex, while temporary wrappers sit in a map per thread and need no lock. Permanent
 * objects are not owned here, so an entry must be removed before its object dies.
 */
#include "platform/mfc/CHandleMap.h"

#include "platform/mfc/CWnd.h"

CHandleMap& CHandleMap::Get() {
  static CHandleMap map;
  return map;
}

CWnd* CHandleMap::LookupPermanent(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_permanent.find(hWnd);
  return it == m_permanent.end() ? nullptr : it->second;
}

BOOL CHandleMap::SetPermanent(HWND hWnd, CWnd* pWnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto [it, inserted] = m_permanent.emplace(hWnd, pWnd);
  // emplace leaves an existing entry alone: repeating the same pair succeeds, a different object
  // is refused.
  return (inserted || it->second == pWnd) ? TRUE : FALSE;
}

void CHandleMap::RemoveHandle(HWND hWnd, CWnd* pWnd) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_permanent.find(hWnd);
  // The pWnd test keeps one object from removing another's entry.
  if (it != m_permanent.end() && it->second == pWnd) m_permanent.erase(it);
}

CHandleMap::TempMap& CHandleMap::Temps() {
  struct Holder {
    TempMap map;
    // Runs when the thread ends.
    ~Holder() {
      for (auto& [key, wnd] : map) Release(wnd);
    }
  };
  thread_local Holder temps;
  return temps.map;
}

void CHandleMap::SetTempHandle(CWnd* pWnd, HWND hWnd) {
  pWnd->m_hWnd = hWnd;
  pWnd->m_nFlags |= WF_TEMPORARY;
}

void CHandleMap::Release(std::unique_ptr<CWnd>& p) {
  // A wrapper never owned its window: forget the handle so the destructor leaves it alone.
  p->m_hWnd = nullptr;
  p.reset();
}

void CHandleMap::DeleteTemporaries() {
  TempMap temps;
  // Swapped out first, so a destructor that comes back to this map does not disturb the loop.
  temps.swap(Temps());
  for (auto& [key, wnd] : temps) Release(wnd);
}
