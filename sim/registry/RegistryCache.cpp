/*
 * Holds registry reads in a map that is valid for one generation count. A caller takes a Read from
 * begin(), gets a key's slot from entry(), fetches what the slot lacks, and asks stillTrue()
 * before it stores the result, since keepValues() does not check the count itself.
 */
#include "sim/registry/RegistryCache.h"

#include "sim/registry/RegistryGeneration.h"
#include "sim/registry/RegistryNames.h"

namespace sim {

namespace {

// Far more than the program ever looks at; a caller that walks a huge registry does not keep
// it all in memory.
constexpr size_t kMostKeys = 4096;

}  // namespace

// Null means either that the values were not read yet or that the name is absent; test values to
// tell them apart.
const RegistryValue* RegistryCache::Key::value(std::string_view folded) const {
  if (!values) return nullptr;
  for (size_t i = 0; i < foldedNames.size(); ++i) {
    if (foldedNames[i] == folded) return &(*values)[i];
  }
  return nullptr;
}

RegistryCache::Read RegistryCache::begin(const RegistryGeneration& generation) {
  const std::uint64_t now = generation.read();
  if (&generation != generation_ || now != count_) {
    keys_.clear();
    generation_ = &generation;
    count_ = now;
  }
  return Read(*this, now);
}

void RegistryCache::clear() {
  keys_.clear();
  generation_ = nullptr;
  count_ = 1;
}

RegistryCache::Key* RegistryCache::Read::entry(std::string_view hive, std::string_view path) {
  if (!RegistryGeneration::trusted(count_)) return nullptr;
  std::vector<std::string_view> parts;
  parts.reserve(8);  // a driver key's path has six
  if (!RegistrySplitPath(path, parts)) return nullptr;
  std::string name(hive);
  // The newline keeps hive and path apart in the combined key.
  name += '\n';
  RegistryAppendFoldedPath(name, parts, parts.size());
  auto it = cache_.keys_.find(name);
  if (it != cache_.keys_.end()) return &it->second;
  // Emptying the map invalidates every Key pointer handed out before, even by this same Read.
  if (cache_.keys_.size() >= kMostKeys) cache_.keys_.clear();
  return &cache_.keys_[std::move(name)];
}

bool RegistryCache::Read::stillTrue() const {
  return RegistryGeneration::trusted(count_) && cache_.generation_ && cache_.generation_->read() == count_;
}

void RegistryCache::Read::keepValues(Key& key, std::vector<RegistryValue> values) const {
  // Both lists are replaced together because value() pairs them by index.
  key.foldedNames.clear();
  for (const RegistryValue& v : values) key.foldedNames.push_back(RegistryFold(v.name));
  key.values = std::move(values);
}

}  // namespace sim
