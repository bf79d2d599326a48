/*
 * Hands out handle values for GDI objects and looks them up again. The table holds shared
 * pointers, so an object already found outlives the removal of its handle. Its own mutex covers
 * just each single call, apart from the recursive GdiLock, which callers hold across drawing.
 */
#include "platform/gdi/GdiTable.h"

#include <unordered_map>

namespace plat::gdi {

std::unique_lock<std::recursive_mutex> GdiLock() {
  static std::recursive_mutex mutex;
  return std::unique_lock<std::recursive_mutex>(mutex);
}

struct GdiTable::Impl {
  mutable std::mutex mutex;
  std::unordered_map<const void*, std::shared_ptr<GdiObject>> objects;
  // Handle values start high and step by 4, so no GDI handle looks like a resource id or a
  // "COLOR_xxx + 1" system brush.
  ULONG_PTR next = 0x00100000;
};

GdiTable& GdiTable::get() {
  static GdiTable table;
  return table;
}

GdiTable::Impl& GdiTable::impl() const {
  static Impl impl;
  return impl;
}

void* GdiTable::add(std::shared_ptr<GdiObject> obj) {
  Impl& m = impl();
  std::lock_guard<std::mutex> lock(m.mutex);
  void* h = reinterpret_cast<void*>(m.next);
  // The counter only moves forward, so removing an object does not free its value for the next
  // one.
  m.next += 4;
  obj->handle = h;
  m.objects.emplace(h, std::move(obj));
  return h;
}

std::shared_ptr<GdiObject> GdiTable::find(const void* handle) const {
  if (handle == nullptr) return nullptr;
  Impl& m = impl();
  std::lock_guard<std::mutex> lock(m.mutex);
  auto it = m.objects.find(handle);
  return it == m.objects.end() ? nullptr : it->second;
}

bool GdiTable::remove(const void* handle) {
  Impl& m = impl();
  std::lock_guard<std::mutex> lock(m.mutex);
  // If the table held the last reference, the object is destroyed with the mutex held.
  return m.objects.erase(handle) != 0;
}

size_t GdiTable::size() const {
  Impl& m = impl();
  std::lock_guard<std::mutex> lock(m.mutex);
  return m.objects.size();
}

}  // namespace plat::gdi
