// A registry whose writes into some keys fail, as a full or damaged disk makes them fail: while
// an object of this class lives, the machine's registry database refuses to add or change any
// value of a key that holds a value of the given name (the adapter's driver key holds
// "DriverDesc"). Reads and every other key are unaffected.
#pragma once

#include <string>

namespace testsupport {

class RefusedRegistryWrites {
 public:
  explicit RefusedRegistryWrites(const std::string& heldValueName);
  ~RefusedRegistryWrites();
  RefusedRegistryWrites(const RefusedRegistryWrites&) = delete;
  RefusedRegistryWrites& operator=(const RefusedRegistryWrites&) = delete;

 private:
  void Exec(const std::string& sql);
};

}  // namespace testsupport
