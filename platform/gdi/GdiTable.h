// The handle table of GDI objects and the lock every drawing call holds. GDI handles are
// not kernel handles (CloseHandle does not take them); they come from their own table.
#pragma once

#include <memory>
#include <mutex>

#include "platform/gdi/GdiObject.h"

namespace plat::gdi {

// Serialises the drawing calls (cairo surfaces and the Pango context are not shared across
// threads otherwise). Recursive: the wrappers and the window hooks call back into the API.
std::unique_lock<std::recursive_mutex> GdiLock();

class GdiTable {
 public:
  static GdiTable& get();

  void* add(std::shared_ptr<GdiObject> obj);
  std::shared_ptr<GdiObject> find(const void* handle) const;
  template <class T>
  std::shared_ptr<T> findAs(const void* handle) const {
    return std::dynamic_pointer_cast<T>(find(handle));
  }
  bool remove(const void* handle);
  size_t size() const;

 private:
  GdiTable() = default;
  struct Impl;
  Impl& impl() const;
};

template <class T>
std::shared_ptr<T> Find(const void* handle) {
  return GdiTable::get().findAs<T>(handle);
}
template <class H>
H AddObject(std::shared_ptr<GdiObject> obj) {
  return static_cast<H>(GdiTable::get().add(std::move(obj)));
}

}  // namespace plat::gdi
