/*
 * Keeps registry writes in memory as a list of pending keys and answers reads by laying that list
 * over what the store has committed. Keys and value names are matched in folded form, so two
 * spellings that differ only in case meet in one entry. A write first checks that its key exists
 * in either place and then records the change under that key. Commit hands the whole list to the
 * store's apply, and discard drops it. The mutex guards the list; find, touch and existsLocked
 * take no lock themselves and rely on the caller holding it.
 */
#include "sim/registry/RegistryTransaction.h"

#include <algorithm>

#include "sim/core/Clock.h"
#include "sim/registry/RegistryNames.h"

namespace sim {

namespace {
std::optional<std::string> foldedPath(std::string_view path) {
  std::vector<std::string_view> parts;
  if (!RegistrySplitPath(path, parts)) return std::nullopt;
  return RegistryFoldedPath(parts, parts.size());
}

// Trailing backslashes go first, so both "A\B" and "A\B\" give "B". The result is a view into the
// argument and must not outlive it.
std::string_view lastComponent(std::string_view path) {
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  const size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
}  // namespace

// The pointer leads into keys_, so it holds only until the vector next grows, is swapped or is
// cleared.
RegistryPendingKey* RegistryTransaction::find(std::string_view hive, std::string_view folded) {
  for (RegistryPendingKey& k : keys_) {
    if (k.hive == hive && k.folded == folded) return &k;
  }
  return nullptr;
}

// Finds or adds the entry for a key. A new entry starts with made false, meaning only written to;
// createKey sets the flag itself. An existing entry keeps the spelling it was first given.
RegistryPendingKey& RegistryTransaction::touch(std::string_view hive, std::string_view path,
                                               std::string folded) {
  if (RegistryPendingKey* k = find(hive, folded)) return *k;
  RegistryPendingKey k;
  k.hive = std::string(hive);
  k.path = std::string(path);
  k.folded = std::move(folded);
  keys_.push_back(std::move(k));
  return keys_.back();
}

// Callers must tell two results apart: nullptr means the transaction has not changed this value
// and the store decides, while a change with an empty value means it was deleted here.
const RegistryPendingKey::Change* RegistryTransaction::changeOf(const RegistryPendingKey* key,
                                                                const std::string& foldedName) {
  if (!key) return nullptr;
  for (const RegistryPendingKey::Change& c : key->changes) {
    if (c.folded == foldedName) return &c;
  }
  return nullptr;
}

bool RegistryTransaction::existsLocked(std::string_view hive, std::string_view path,
                                       const std::string& folded) {
  // An entry that was only written to proves nothing about existence, since another process may
  // have deleted the stored key meanwhile, so the store is asked again.
  if (const RegistryPendingKey* k = find(hive, folded); k && k->made) return true;
  return RegistryStore::get().keyExists(hive, path);
}

bool RegistryTransaction::keyExists(std::string_view hive, std::string_view path) {
  std::optional<std::string> folded = foldedPath(path);
  if (!folded) return false;
  std::lock_guard lock(mutex_);
  return existsLocked(hive, path, *folded);
}

bool RegistryTransaction::createKey(std::string_view hive, std::string_view path, bool* created) {
  std::vector<std::string_view> parts;
  if (!RegistrySplitPath(path, parts)) return false;
  std::lock_guard lock(mutex_);
  // The key and each missing parent become keys of the transaction, parents first, so that
  // the transaction's own reads find every one of them.
  bool made = false;
  std::string spelled;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) spelled += '\\';
    spelled += parts[i];
    std::string folded = RegistryFoldedPath(parts, i + 1);
    // Overwritten in each round, so it ends up describing the last component alone. Making "A\B\C"
    // where only "A" exists gives false, true, true, and created becomes true.
    made = !existsLocked(hive, spelled, folded);
    if (made) touch(hive, spelled, folded).made = true;
  }
  // An empty path names the hive root: the loop does not run, the store decides whether the root
  // is there, and created is reported as false.
  if (parts.empty() && !RegistryStore::get().keyExists(hive, "")) return false;
  if (created) *created = made;
  return true;
}

bool RegistryTransaction::deleteKey(std::string_view, std::string_view) { return false; }
bool RegistryTransaction::deleteTree(std::string_view, std::string_view) { return false; }

std::vector<std::string> RegistryTransaction::subkeys(std::string_view hive, std::string_view path) {
  std::optional<std::string> folded = foldedPath(path);
  if (!folded) return {};
  std::vector<std::string> names = RegistryStore::get().subkeys(hive, path);
  std::lock_guard lock(mutex_);
  // With the prefix "a\", the entry "a\b" counts, "ab" fails the comparison, and "a\b\c" is
  // dropped for the backslash after the prefix. For a hive root the prefix is empty and only paths
  // without a backslash remain.
  const std::string prefix = folded->empty() ? std::string() : *folded + "\\";
  for (const RegistryPendingKey& k : keys_) {
    if (!k.made || k.hive != hive || k.folded.size() <= prefix.size()) continue;
    if (k.folded.compare(0, prefix.size(), prefix) != 0) continue;
    if (k.folded.find('\\', prefix.size()) != std::string::npos) continue;  // not a direct child
    std::string name(lastComponent(k.path));
    const std::string fold = RegistryFold(name);
    bool known = false;
    // A key made here may since have been committed by someone else too; it is listed once, in the
    // stored spelling.
    for (const std::string& n : names) known = known || RegistryFold(n) == fold;
    if (!known) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return RegistryFold(a) < RegistryFold(b);
  });
  return names;
}

std::optional<RegistryValue> RegistryTransaction::getValue(std::string_view hive,
                                                           std::string_view path,
                                                           std::string_view name) {
  std::optional<std::string> folded = foldedPath(path);
  if (!folded) return std::nullopt;
  {
    std::lock_guard lock(mutex_);
    // Checked before the pending changes, so that a value set on a key that has since gone from
    // the store is not reported.
    if (!existsLocked(hive, path, *folded)) return std::nullopt;
    if (const RegistryPendingKey::Change* c = changeOf(find(hive, *folded), RegistryFold(name))) {
      return c->value;
    }
  }
  return RegistryStore::get().getValue(hive, path, name);
}

bool RegistryTransaction::setValue(std::string_view hive, std::string_view path,
                                   const RegistryValue& value) {
  std::optional<std::string> folded = foldedPath(path);
  if (!folded) return false;
  std::lock_guard lock(mutex_);
  if (!existsLocked(hive, path, *folded)) return false;
  RegistryPendingKey& key = touch(hive, path, *folded);
  const std::string name = RegistryFold(value.name);
  for (RegistryPendingKey::Change& c : key.changes) {
    if (c.folded != name) continue;
    // A name keeps its first spelling, as in the store.
    RegistryValue v = value;
    // Setting a value again after deleting it in this transaction takes the new spelling, because
    // the deleted change holds no name to keep.
    if (c.value) v.name = c.value->name;
    c.value = std::move(v);
    return true;
  }
  key.changes.push_back({name, value});
  return true;
}

bool RegistryTransaction::deleteValue(std::string_view hive, std::string_view path,
                                      std::string_view name) {
  // Called before the lock is taken, because getValue locks the same non-recursive mutex. Its
  // success also proves that the path splits, so folded can be dereferenced below.
  if (!getValue(hive, path, name)) return false;
  std::optional<std::string> folded = foldedPath(path);
  std::lock_guard lock(mutex_);
  RegistryPendingKey& key = touch(hive, path, *folded);
  const std::string n = RegistryFold(name);
  for (RegistryPendingKey::Change& c : key.changes) {
    if (c.folded == n) {
      // The change stays as a mark of deletion; erasing it would let the stored value show through
      // again.
      c.value.reset();
      return true;
    }
  }
  key.changes.push_back({n, std::nullopt});
  return true;
}

std::vector<RegistryValue> RegistryTransaction::values(std::string_view hive, std::string_view path) {
  std::optional<std::string> folded = foldedPath(path);
  if (!folded) return {};
  std::vector<RegistryValue> stored = RegistryStore::get().values(hive, path);
  std::lock_guard lock(mutex_);
  const RegistryPendingKey* key = find(hive, *folded);
  if (!key) return stored;
  // Stored values keep their places; values new to the key follow in the order they were set.
  std::vector<RegistryValue> out;
  std::vector<std::string> seen;
  // With A, B and C stored, A deleted, B changed and D set here, this loop yields B and C, and the
  // next one adds D. The seen list keeps B from appearing twice.
  for (RegistryValue& v : stored) {
    std::string name = RegistryFold(v.name);
    seen.push_back(name);
    const RegistryPendingKey::Change* c = changeOf(key, name);
    if (!c) {
      out.push_back(std::move(v));
    } else if (c->value) {
      RegistryValue changed = *c->value;
      changed.name = v.name;
      out.push_back(std::move(changed));
    }
  }
  for (const RegistryPendingKey::Change& c : key->changes) {
    if (c.value && std::find(seen.begin(), seen.end(), c.folded) == seen.end()) out.push_back(*c.value);
  }
  return out;
}

std::optional<RegistryKeyInfo> RegistryTransaction::keyInfo(std::string_view hive,
                                                            std::string_view path) {
  // The store answers first, so pending value writes do not move a stored key's last write time
  // before the commit.
  if (std::optional<RegistryKeyInfo> info = RegistryStore::get().keyInfo(hive, path)) return info;
  std::optional<std::string> folded = foldedPath(path);
  if (!folded) return std::nullopt;
  std::lock_guard lock(mutex_);
  const RegistryPendingKey* key = find(hive, *folded);
  if (!key || !key->made) return std::nullopt;
  return RegistryKeyInfo{0, std::string(lastComponent(key->path)), Clock::get().unixMs()};
}

bool RegistryTransaction::commit() {
  std::vector<RegistryPendingKey> keys;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the list under the lock and lets apply run without it. An empty transaction
    // commits successfully without reaching apply.
    keys.swap(keys_);
  }
  return keys.empty() || RegistryStore::get().apply(keys);
}

void RegistryTransaction::discard() {
  std::lock_guard lock(mutex_);
  keys_.clear();
}

}  // namespace sim
