#include "sim/core/Scenario.h"

#include <cstdlib>
#include <mutex>

#include "sim/core/MachineRoot.h"

namespace sim {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
extern const EmbeddedFile kDefaultScenarioParts[];

namespace {
std::mutex g_mutex;
nlohmann::json g_current;
bool g_loaded = false;
std::uint64_t g_generation = 0;

bool parseFile(const std::filesystem::path& file, nlohmann::json& out, std::string* error) {
  auto text = ReadWholeFile(file);
  if (!text) {
    if (error) *error = "cannot read " + file.string();
    return false;
  }
  out = nlohmann::json::parse(*text, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    if (error) *error = file.string() + " is not a JSON object";
    return false;
  }
  return true;
}

bool loadLocked(std::string* error) {
  nlohmann::json doc;
  bool ok = true;
  if (const char* env = std::getenv("SKYLET_SCENARIO"); env && *env) {
    ok = parseFile(env, doc, error);
  } else {
    std::filesystem::path own = MachineRoot::path() / "scenario.json";
    std::error_code ec;
    if (std::filesystem::exists(own, ec)) ok = parseFile(own, doc, error);
  }
  if (!ok || doc.is_null()) doc = Scenario::embeddedDefault();
  g_current = std::move(doc);
  g_loaded = true;
  ++g_generation;
  return ok;
}
}  // namespace

const nlohmann::json& Scenario::current() {
  std::lock_guard lock(g_mutex);
  if (!g_loaded) loadLocked(nullptr);
  return g_current;
}

void Scenario::set(nlohmann::json scenario) {
  std::lock_guard lock(g_mutex);
  g_current = std::move(scenario);
  g_loaded = true;
  ++g_generation;
}

bool Scenario::loadDefault(std::string* error) {
  std::lock_guard lock(g_mutex);
  return loadLocked(error);
}

std::uint64_t Scenario::generation() {
  std::lock_guard lock(g_mutex);
  return g_generation;
}

const nlohmann::json& Scenario::embeddedDefault() {
  static const nlohmann::json doc = [] {
    nlohmann::json d = nlohmann::json::object();
    for (const EmbeddedFile* f = kDefaultScenarioParts; f->name; ++f) {
      d[f->name] = nlohmann::json::parse(f->data, f->data + f->size);
    }
    return d;
  }();
  return doc;
}

nlohmann::json Scenario::section(const char* name) {
  const nlohmann::json& doc = current();
  auto it = doc.find(name);
  if (it == doc.end()) return nlohmann::json::object();
  return *it;
}

}  // namespace sim
