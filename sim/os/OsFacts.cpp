/*
 * Turns the scenario's "os" section into an OsFacts, starting from the defaults and overwriting a
 * member only when its JSON value has the right type and range, so a bad entry never fails the
 * whole read. current() keeps the last result with the scenario generation it belongs to and
 * parses again when that number differs. File paths pass through fileKey() before they are stored,
 * so a lookup in fileVersions has to use the same function.
 */
#include "sim/os/OsFacts.h"

#include <cctype>
#include <mutex>

#include <nlohmann/json.hpp>

#include "sim/core/Scenario.h"

namespace sim {

namespace {

struct TokenName {
  const char* name;
  TokenKind kind;
};
constexpr TokenName kTokenNames[] = {
    {"administrator", TokenKind::Administrator},
    {"standard", TokenKind::Standard},
    {"denyonly", TokenKind::DenyOnly},
};

// Leaves out untouched when the member is missing, not an integer, negative or above max. The
// range is checked in 64 bits before the cast: 70000 for a 16-bit field is refused instead of
// wrapping to 4464. The caller's max must fit T.
template <class T>
void readUnsigned(const nlohmann::json& os, const char* key, T& out, std::uint64_t max) {
  auto it = os.find(key);
  if (it == os.end() || !it->is_number_integer()) return;
  auto v = it->get<std::int64_t>();
  if (v < 0 || static_cast<std::uint64_t>(v) > max) return;
  out = static_cast<T>(v);
}

void readString(const nlohmann::json& os, const char* key, std::string& out) {
  auto it = os.find(key);
  if (it != os.end() && it->is_string()) out = it->get<std::string>();
}

// An entry whose version is missing or malformed is dropped whole, with its date and strings. Two
// spellings of one path fold to the same key, and the one visited later replaces the other.
void readFileVersions(const nlohmann::json& table, std::map<std::string, FileVersionFact>& out) {
  if (!table.is_object()) return;
  for (const auto& [path, entry] : table.items()) {
    if (!entry.is_object()) continue;
    FileVersionFact fact;
    std::string version;
    readString(entry, "version", version);
    if (!OsFacts::parseVersion(version, fact.version)) continue;
    readString(entry, "date", fact.date);
    if (auto s = entry.find("strings"); s != entry.end() && s->is_object()) {
      for (const auto& [name, value] : s->items()) {
        if (value.is_string()) fact.strings[name] = value.get<std::string>();
      }
    }
    out[OsFacts::fileKey(path)] = std::move(fact);
  }
}

}  // namespace

OsFacts OsFacts::fromJson(const nlohmann::json& os) {
  OsFacts f;
  if (!os.is_object()) return f;
  readUnsigned(os, "platform", f.platformId, 0xFFFFFFFFu);
  readUnsigned(os, "major", f.major, 0xFFFFFFFFu);
  readUnsigned(os, "minor", f.minor, 0xFFFFFFFFu);
  readUnsigned(os, "build", f.build, 0xFFFFFFFFu);
  readString(os, "servicePack", f.servicePack);
  readUnsigned(os, "servicePackMajor", f.servicePackMajor, 0xFFFF);
  readUnsigned(os, "servicePackMinor", f.servicePackMinor, 0xFFFF);
  readUnsigned(os, "suiteMask", f.suiteMask, 0xFFFF);
  readUnsigned(os, "productType", f.productType, 0xFF);
  if (auto it = os.find("wow64"); it != os.end() && it->is_boolean()) f.wow64 = it->get<bool>();
  readString(os, "computerName", f.computerName);
  if (auto it = os.find("singleSignOn"); it != os.end() && it->is_object()) {
    if (auto in = it->find("installed"); in != it->end() && in->is_boolean()) f.ssoInstalled = in->get<bool>();
    // Three states are kept: "1", "0", or the empty default when the member is absent.
    if (auto en = it->find("enabled"); en != it->end() && en->is_boolean()) f.ssoEnabled = en->get<bool>() ? "1" : "0";
  }
  if (auto it = os.find("utcOffsetMinutes"); it != os.end() && it->is_number_integer()) {
    auto v = it->get<std::int64_t>();
    // Real offsets lie within a day; anything else is a typo in the scenario.
    if (v > -24 * 60 && v < 24 * 60) f.utcOffsetMinutes = static_cast<int>(v);
  }
  if (auto user = os.find("user"); user != os.end() && user->is_object()) {
    readString(*user, "name", f.userName);
    std::string token;
    readString(*user, "token", token);
    // The match is exact and case-sensitive; an unknown or missing token keeps the default kind.
    for (const TokenName& t : kTokenNames) {
      if (token == t.name) f.token = t.kind;
    }
  }
  if (auto table = os.find("fileVersions"); table != os.end()) {
    readFileVersions(*table, f.fileVersions);
  }
  return f;
}

OsFacts OsFacts::current() {
  static std::mutex mutex;
  static std::uint64_t seen = 0;
  static OsFacts cached;
  // Load first (that bumps the generation), then note the generation before reading the
  // section: a change in between makes the next call read again rather than keep stale facts.
  Scenario::current();
  std::uint64_t generation = Scenario::generation();
  std::lock_guard lock(mutex);
  // Tests for a difference, not for a newer number: a thread that arrives late with an older
  // generation sets seen back, which costs one more read and leaves no stale facts. The returned
  // copy is made before the lock is released.
  if (seen != generation) {
    cached = fromJson(*Scenario::section("os"));
    seen = generation;
  }
  return cached;
}

// Folds case, slash direction and repeated separators: c:/Windows//notepad.exe becomes
// C:\WINDOWS\NOTEPAD.EXE. The two leading backslashes of a network path shrink to one as well.
std::string OsFacts::fileKey(const std::string& windowsPath) {
  std::string key;
  key.reserve(windowsPath.size());
  for (char c : windowsPath) {
    char k = c == '/' ? '\\' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Doubled separators name the same file.
    if (k == '\\' && !key.empty() && key.back() == '\\') continue;
    key.push_back(k);
  }
  return key;
}

// Collects into parts and writes out only on success, so a failed parse leaves the caller's
// numbers alone. Missing trailing numbers become 0: "6.1" gives 6, 1, 0, 0, while "6", "6." and
// "1.2.3.4.5" fail.
bool OsFacts::parseVersion(const std::string& text, std::uint16_t out[4]) {
  std::uint16_t parts[4] = {0, 0, 0, 0};
  int count = 0;
  std::uint32_t value = 0;
  bool digits = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(c - '0');
      // Checked after each digit, so value cannot overflow however long the text is.
      if (value > 0xFFFF) return false;
      digits = true;
    } else if (c == '.') {
      if (!digits || count == 3) return false;
      parts[count++] = static_cast<std::uint16_t>(value);
      value = 0;
      digits = false;
    } else {
      return false;
    }
  }
  if (!digits) return false;
  parts[count++] = static_cast<std::uint16_t>(value);
  if (count < 2) return false;
  for (int i = 0; i < 4; ++i) out[i] = parts[i];
  return true;
}

}  // namespace sim
