// The process's namespace of named kernel objects (events, mutexes). An entry lives as long
// as its object does: once the last handle and waiter let go, the name is free again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel/KernelObject.h"

namespace plat {

class NamedObjects {
 public:
  static NamedObjects& get();

  // Checks and canonicalises a name: "Local\" is the session namespace every name is in
  // anyway; "Global\" stays part of the name; any other backslash is refused. Sets
  // ERROR_PATH_NOT_FOUND or ERROR_FILENAME_EXCED_RANGE and returns false on a bad name.
  static bool canonical(const char* name, std::string& out);

  // The live object of that name, or what create() returns (which may be null on failure;
  // it is recorded under the name otherwise). create() runs under the namespace's lock, so
  // two threads of the process creating one name agree on one object.
  std::shared_ptr<KernelObject> findOrCreate(
      const std::string& name, bool& existed,
      const std::function<std::shared_ptr<KernelObject>()>& create);

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<KernelObject>> objects_;
};

}  // namespace plat
