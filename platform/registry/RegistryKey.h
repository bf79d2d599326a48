// An open registry key behind an HKEY: where it is (hive and path as the caller named it,
// before any WOW64 redirection), which view it was opened in, the rights granted, and the
// identity of the key at opening so that a deleted key is noticed, and the transaction the key
// belongs to (none for a key opened outside one).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/kernel/KernelObject.h"
#include "platform/registry/Registry.h"

namespace plat::registry {
class RegistryTransactionObject;
}

namespace plat::registry {

class RegistryKey : public KernelObject {
 public:
  std::string hive;
  std::string path;
  REGSAM granted = 0;
  bool view64 = false;
  std::int64_t id = 0;  // 0 for a key its transaction made and has not committed
  std::shared_ptr<RegistryTransactionObject> transaction;
};

}  // namespace plat::registry
