/*
 * Keeps the live device lists in a map from handle to owning pointer, guarded by one mutex. A
 * handle is searched for in the map and not dereferenced, so an unknown value simply yields null
 * or false.
 */
#include "platform/setupapi/DeviceInfoList.h"

#include <map>
#include <mutex>

namespace plat {

namespace {
std::mutex g_mutex;
std::map<HDEVINFO, std::unique_ptr<DeviceInfoList>> g_lists;
}  // namespace

HDEVINFO DeviceInfoList::add(std::unique_ptr<DeviceInfoList> list) {
  std::lock_guard lock(g_mutex);
  HDEVINFO handle = list.get();
  g_lists.emplace(handle, std::move(list));
  return handle;
}

DeviceInfoList* DeviceInfoList::lookup(HDEVINFO handle) {
  std::lock_guard lock(g_mutex);
  auto it = g_lists.find(handle);
  return it == g_lists.end() ? nullptr : it->second.get();
}

bool DeviceInfoList::destroy(HDEVINFO handle) {
  // Declared before the lock so that it is destroyed after it: the list and its elements are freed
  // once the mutex is released.
  std::unique_ptr<DeviceInfoList> doomed;
  std::lock_guard lock(g_mutex);
  auto it = g_lists.find(handle);
  if (it == g_lists.end()) return false;
  doomed = std::move(it->second);
  g_lists.erase(it);
  return true;
}

const DeviceInfoList::Element* DeviceInfoList::elementOf(const SP_DEVINFO_DATA* data) const {
  if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA)) return nullptr;
  // Reserved holds the element's position + 1, as handed out by SetupDiEnumDeviceInfo.
  if (data->Reserved == 0 || data->Reserved > elements.size()) return nullptr;
  const Element& e = elements[data->Reserved - 1];
  // A position that fits but a different device number means the data does not describe this
  // element.
  return e.devInst == data->DevInst ? &e : nullptr;
}

}  // namespace plat
