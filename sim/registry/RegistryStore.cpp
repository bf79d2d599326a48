#include "sim/registry/RegistryStore.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "sim/core/Clock.h"
#include "sim/core/MachineRoot.h"
#include "sim/registry/RegistryTables.h"
#include "sim/registry/RegistryTransaction.h"

namespace sim {

namespace {

std::mutex g_mutex;

// The process's one connection to the registry, shared by every call (a static inside the
// template below would give each kind of call a connection of its own).
RegistryTables& Tables() {
  static RegistryTables tables;
  return tables;
}

// Runs fn with the lock held and the database of the current root open; failed when the
// database cannot be opened.
template <class R, class F>
R withStore(R failed, F&& fn) {
  RegistryTables& store = Tables();
  std::lock_guard lock(g_mutex);
  if (!store.ensureOpen()) return failed;
  return fn(store);
}

// Runs body inside a write transaction: committed when it returns true, rolled back else.
template <class F>
bool inTransaction(RegistryTables& s, F&& body) {
  if (!s.db().begin()) return false;
  if (!body()) {
    s.db().noteFailure();
    s.db().rollback();
    return false;
  }
  return s.db().commit();
}

// A key looked up for one read: from memory when it may be, else from the database (and kept
// when nothing wrote meanwhile). entry is null when nothing of this read may be kept.
struct KeyLookup {
  RegistryCache::Read read;
  RegistryCache::Key* entry;
  std::optional<std::int64_t> id;
};

KeyLookup LookUp(RegistryTables& s, std::string_view hive, std::string_view path) {
  RegistryCache::Read read = s.read();
  RegistryCache::Key* entry = read.entry(hive, path);
  if (entry && entry->looked) return {read, entry, entry->id};
  std::optional<std::int64_t> id = s.find(hive, path);
  if (entry && read.stillTrue()) {
    entry->looked = true;
    entry->id = id;
  } else {
    entry = nullptr;
  }
  return {read, entry, id};
}

std::vector<RegistryValue> AllValues(RegistryTables& s, std::int64_t id) {
  SqliteStatement q = s.statement("SELECT name, type, data FROM reg_values WHERE key=?1 ORDER BY seq");
  q.bind(1, id);
  return s.readValues(q);
}

// The stored value of that name of a key that exists: from memory, or read (with every value
// of the key, kept) when it may be kept, else only that value.
std::optional<RegistryValue> StoredValue(RegistryTables& s, KeyLookup& k, std::string_view name) {
  const std::string folded = RegistryFold(name);
  if (k.entry) {
    if (!k.entry->values) {
      std::vector<RegistryValue> all = AllValues(s, *k.id);
      if (!k.read.stillTrue()) {
        k.entry = nullptr;
        for (RegistryValue& v : all) {
          if (RegistryFold(v.name) == folded) return std::move(v);
        }
        return std::nullopt;
      }
      k.read.keepValues(*k.entry, std::move(all));
    }
    const RegistryValue* v = k.entry->value(folded);
    return v ? std::optional<RegistryValue>(*v) : std::nullopt;
  }
  SqliteStatement q = s.statement("SELECT name, type, data FROM reg_values WHERE key=?1 AND folded=?2");
  q.bind(1, *k.id).bind(2, folded);
  std::vector<RegistryValue> found = s.readValues(q);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

bool SameValue(const std::optional<RegistryValue>& stored, const RegistryValue& value) {
  return stored && stored->type == value.type && stored->data == value.data;
}

// Whether a transaction's changes would leave every value as it is: keys that exist, values
// already stored as given, deletes of values that are not there.
bool ChangesNothing(RegistryTables& s, const std::vector<RegistryPendingKey>& keys) {
  for (const RegistryPendingKey& key : keys) {
    KeyLookup k = LookUp(s, key.hive, key.path);
    if (!k.id || !k.entry) return false;
    for (const RegistryPendingKey::Change& c : key.changes) {
      const std::optional<RegistryValue> stored = StoredValue(s, k, c.value ? c.value->name : c.folded);
      if (c.value ? !SameValue(stored, *c.value) : stored.has_value()) return false;
      if (!k.entry) return false;
    }
  }
  return true;
}

}  // namespace

RegistryStore& RegistryStore::get() {
  static RegistryStore store;
  return store;
}

std::string RegistryStore::databasePath() {
  return withStore(std::string(), [](RegistryTables& s) { return s.file(); });
}

bool RegistryStore::keyExists(std::string_view hive, std::string_view path) {
  return withStore(false, [&](RegistryTables& s) { return LookUp(s, hive, path).id.has_value(); });
}

bool RegistryStore::createKey(std::string_view hive, std::string_view path, bool* created) {
  return withStore(false, [&](RegistryTables& s) {
    if (!s.hiveRoot(hive)) return false;
    bool made = false;
    if (!inTransaction(s, [&] { return s.createPath(hive, path, &made).has_value(); }))
      return false;
    if (created) *created = made;
    return true;
  });
}

bool RegistryStore::deleteKey(std::string_view hive, std::string_view path) {
  return withStore(false, [&](RegistryTables& s) {
    std::optional<std::int64_t> id = s.find(hive, path);
    if (!id) return false;
    return inTransaction(s, [&] {
      std::int64_t parent = s.parentOf(*id);
      if (parent == 0 || s.hasSubkeys(*id)) return false;  // a hive root, or not a leaf
      SqliteStatement del = s.statement("DELETE FROM reg_keys WHERE id=?1");
      del.bind(1, *id);
      return del.run() && s.touch(parent);
    });
  });
}

bool RegistryStore::deleteTree(std::string_view hive, std::string_view path) {
  return withStore(false, [&](RegistryTables& s) {
    std::vector<std::string_view> parts;
    if (!RegistrySplitPath(path, parts)) return false;
    std::optional<std::int64_t> id = s.find(hive, path);
    if (!id) return false;
    return inTransaction(s, [&] {
      if (parts.empty()) {  // a hive root stays, empty
        SqliteStatement keys = s.statement("DELETE FROM reg_keys WHERE hive=?1 AND parent<>0");
        keys.bind(1, hive);
        SqliteStatement vals = s.statement("DELETE FROM reg_values WHERE key=?1");
        vals.bind(1, *id);
        return keys.run() && vals.run() && s.touch(*id);
      }
      // The key and everything below it: its folded path, and those that continue it after a
      // backslash (']' follows the backslash in byte order, so the range holds exactly those).
      std::string folded = RegistryFoldedPath(parts, parts.size());
      std::int64_t parent = s.parentOf(*id);
      SqliteStatement del = s.statement(
          "DELETE FROM reg_keys WHERE hive=?1 AND"
          " (folded_path=?2 OR (folded_path>?3 AND folded_path<?4))");
      del.bind(1, hive).bind(2, folded).bind(3, folded + "\\").bind(4, folded + "]");
      return del.run() && s.touch(parent);
    });
  });
}

std::optional<std::string> RegistryStore::writeFailure() {
  std::string failure = withStore(std::string(), [](RegistryTables& s) { return s.db().takeFailure(); });
  if (failure.empty()) return std::nullopt;
  return failure;
}

bool RegistryStore::flush() {
  return withStore(false, [](RegistryTables& s) { return s.db().flush(); });
}

std::optional<std::string> RegistryStore::check(
    std::chrono::milliseconds wait, const std::function<void(const std::string&)>& waiting) {
  std::lock_guard lock(g_mutex);
  return RegistryDatabase::probe(MachineRoot::path() / "registry.db", wait, waiting);
}

std::vector<std::string> RegistryStore::subkeys(std::string_view hive, std::string_view path) {
  return withStore(std::vector<std::string>(), [&](RegistryTables& s) {
    std::vector<std::string> out;
    KeyLookup k = LookUp(s, hive, path);
    if (!k.id) return out;
    if (k.entry && k.entry->subkeys) return *k.entry->subkeys;
    SqliteStatement q =
        s.statement("SELECT name FROM reg_keys WHERE parent=?1 ORDER BY folded_name");
    q.bind(1, *k.id);
    while (q.next()) out.push_back(q.text(0));
    if (k.entry && k.read.stillTrue()) k.entry->subkeys = out;
    return out;
  });
}

std::optional<RegistryValue> RegistryStore::getValue(std::string_view hive, std::string_view path,
                                                     std::string_view name) {
  using Result = std::optional<RegistryValue>;
  return withStore(Result(), [&](RegistryTables& s) -> Result {
    KeyLookup k = LookUp(s, hive, path);
    if (!k.id) return std::nullopt;
    return StoredValue(s, k, name);
  });
}

bool RegistryStore::setValue(std::string_view hive, std::string_view path,
                             const RegistryValue& value) {
  return withStore(false, [&](RegistryTables& s) {
    KeyLookup k = LookUp(s, hive, path);
    if (!k.id) return false;
    // Programs write the same settings again and again (on every timer tick); a value that
    // is already stored as given costs no write, and while nothing changed, no read either.
    if (SameValue(StoredValue(s, k, value.name), value)) return true;
    return inTransaction(s, [&] { return s.storeValue(*k.id, value); });
  });
}

bool RegistryStore::apply(const std::vector<RegistryPendingKey>& keys) {
  return withStore(false, [&](RegistryTables& s) {
    // Settings saved again as they were take no write transaction (and no lock).
    if (ChangesNothing(s, keys)) return true;
    return inTransaction(s, [&] {
      for (const RegistryPendingKey& k : keys) {
        // A hive the transaction is the first to touch is laid down with its seed in the same
        // transaction: a fresh machine's seed lands whole with what is written into it.
        if (!s.hiveRootInTransaction(k.hive)) return false;
        std::optional<std::int64_t> id = k.made ? s.createPath(k.hive, k.path, nullptr) : s.lookupPath(k.hive, k.path);
        if (!id) return false;
        for (const RegistryPendingKey::Change& c : k.changes) {
          if (!c.value) {
            SqliteStatement del = s.statement("DELETE FROM reg_values WHERE key=?1 AND folded=?2");
            del.bind(1, *id).bind(2, c.folded);
            if (!del.run() || !s.touch(*id)) return false;
            continue;
          }
          SqliteStatement q =
              s.statement("SELECT name, type, data FROM reg_values WHERE key=?1 AND folded=?2");
          q.bind(1, *id).bind(2, c.folded);
          std::vector<RegistryValue> stored = s.readValues(q);
          if (!stored.empty() && stored.front().type == c.value->type && stored.front().data == c.value->data) {
            continue;
          }
          if (!s.storeValue(*id, *c.value)) return false;
        }
      }
      return true;
    });
  });
}

bool RegistryStore::deleteValue(std::string_view hive, std::string_view path,
                                std::string_view name) {
  return withStore(false, [&](RegistryTables& s) {
    std::optional<std::int64_t> id = s.find(hive, path);
    if (!id) return false;
    return inTransaction(s, [&] {
      SqliteStatement del = s.statement("DELETE FROM reg_values WHERE key=?1 AND folded=?2");
      del.bind(1, *id).bind(2, RegistryFold(name));
      return del.run() && sqlite3_changes(s.db().handle()) > 0 && s.touch(*id);
    });
  });
}

std::vector<RegistryValue> RegistryStore::values(std::string_view hive, std::string_view path) {
  return withStore(std::vector<RegistryValue>(), [&](RegistryTables& s) {
    KeyLookup k = LookUp(s, hive, path);
    if (!k.id) return std::vector<RegistryValue>();
    if (k.entry && k.entry->values) return *k.entry->values;
    std::vector<RegistryValue> all = AllValues(s, *k.id);
    if (k.entry && k.read.stillTrue()) k.read.keepValues(*k.entry, all);
    return all;
  });
}

std::optional<RegistryKeyInfo> RegistryStore::keyInfo(std::string_view hive,
                                                      std::string_view path) {
  using Result = std::optional<RegistryKeyInfo>;
  return withStore(Result(), [&](RegistryTables& s) -> Result {
    KeyLookup k = LookUp(s, hive, path);
    if (!k.id) return std::nullopt;
    if (k.entry && k.entry->info) return *k.entry->info;
    SqliteStatement q = s.statement("SELECT name, written FROM reg_keys WHERE id=?1");
    q.bind(1, *k.id);
    if (!q.next()) return std::nullopt;
    RegistryKeyInfo info{*k.id, q.text(0), q.integer(1)};
    if (k.entry && k.read.stillTrue()) k.entry->info = info;
    return info;
  });
}

}  // namespace sim
