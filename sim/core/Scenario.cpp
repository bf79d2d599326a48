/*
 * Keeps one current scenario as a shared, unchanging document, and replaces it whole rather than
 * editing it. A load runs from loadLocked() through loadFileLocked() and fromText() to
 * installLocked(), which swaps the pointer, records the source and raises the generation. The
 * functions ending in Locked need g_mutex held, and it is not recursive: fromText() and
 * embeddedDefault() run under it during a load, so neither they nor what they call may take it.
 */
#include "sim/core/Scenario.h"
#include "sim/core/ScenarioLimits.h"

#include <cstdlib>
#include <mutex>

#include "sim/core/MachineRoot.h"
#include "sim/core/ScenarioSchema.h"

namespace sim {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
// A const object is local to its source file by default; extern lets the table be defined
// elsewhere. An entry with a null name must end it.
extern const EmbeddedFile kDefaultScenarioParts[];

namespace {
std::mutex g_mutex;
std::shared_ptr<const nlohmann::json> g_current;
std::uint64_t g_generation = 0;
std::filesystem::path g_source;

void installLocked(nlohmann::json doc, std::filesystem::path source = {}) {
  g_current = std::make_shared<const nlohmann::json>(std::move(doc));
  g_source = std::move(source);
  ++g_generation;
}

bool loadFileLocked(const std::filesystem::path& file, std::string* error) {
  nlohmann::json doc;
  std::string problem;
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
  std::optional<std::string> text;
  // The size is looked at first, so that a file over the limit is not read into memory.
  if (!sizeError && size > kLargestScenarioFileBytes) {
    problem = "is " + std::to_string(size) + " bytes; a scenario may hold at most " +
              std::to_string(kLargestScenarioFileBytes) + " bytes (16 MiB)";
  } else {
    text = ReadWholeFile(file);
  }
  if (problem.empty() && !text) {
    std::error_code ec;
    problem = std::filesystem::exists(file, ec) ? "cannot be read" : "no such file";
  } else if (problem.empty() && Scenario::fromText(*text, doc, &problem)) {
    installLocked(std::move(doc), file);
    return true;
  }
  if (error) *error = file.string() + ": " + problem;
  // The default is installed even on failure, so the generation rises and the source becomes
  // empty.
  installLocked(Scenario::embeddedDefault());
  return false;
}

bool loadLocked(std::string* error) {
  if (const char* env = std::getenv("SKYLET_SCENARIO"); env && *env) {
    // A named file that fails is not followed by a try of the root's own scenario.json.
    return loadFileLocked(env, error);
  }
  std::filesystem::path own = MachineRoot::path() / "scenario.json";
  std::error_code ec;
  if (std::filesystem::exists(own, ec)) return loadFileLocked(own, error);
  installLocked(Scenario::embeddedDefault());
  return true;
}
}  // namespace

// The reference holds only until the scenario is next replaced; document() or section() keeps it
// alive for longer use.
const nlohmann::json& Scenario::current() { return *document(); }

std::shared_ptr<const nlohmann::json> Scenario::document() {
  std::lock_guard lock(g_mutex);
  if (!g_current) loadLocked(nullptr);
  return g_current;
}

void Scenario::set(nlohmann::json scenario) {
  std::lock_guard lock(g_mutex);
  installLocked(std::move(scenario));
}

bool Scenario::loadDefault(std::string* error) {
  std::lock_guard lock(g_mutex);
  return loadLocked(error);
}

bool Scenario::loadFile(const std::filesystem::path& file, std::string* error) {
  std::lock_guard lock(g_mutex);
  return loadFileLocked(file, error);
}

bool Scenario::fromText(std::string_view text, nlohmann::json& out, std::string* error) {
  nlohmann::json doc;
  if (!ScenarioSchema::parse(text, doc, error)) return false;
  if (std::optional<std::string> problem = ScenarioSchema::check(doc)) {
    if (error) *error = *problem;
    return false;
  }
  // The parts the file leaves out are the default machine's.
  for (const auto& [part, value] : embeddedDefault().items()) {
    // Parts are taken whole, not merged: an "os" with one member gets no others from the default.
    // References are checked after this, on the filled document.
    if (!doc.contains(part)) doc[part] = value;
  }
  if (std::optional<std::string> problem = ScenarioSchema::checkReferences(doc)) {
    if (error) *error = *problem;
    return false;
  }
  out = std::move(doc);
  return true;
}

std::filesystem::path Scenario::source() {
  std::lock_guard lock(g_mutex);
  return g_source;
}

std::uint64_t Scenario::generation() {
  std::lock_guard lock(g_mutex);
  return g_generation;
}

std::uint64_t Scenario::loadedGeneration() {
  std::lock_guard lock(g_mutex);
  if (!g_current) loadLocked(nullptr);
  return g_generation;
}

const nlohmann::json& Scenario::embeddedDefault() {
  // Built once, at the first call. Malformed embedded JSON makes parse() throw, since no error
  // handler is given.
  static const nlohmann::json doc = [] {
    nlohmann::json d = nlohmann::json::object();
    for (const EmbeddedFile* f = kDefaultScenarioParts; f->name; ++f) {
      d[f->name] = nlohmann::json::parse(f->data, f->data + f->size);
    }
    return d;
  }();
  return doc;
}

ScenarioSection Scenario::section(const char* name) {
  static const nlohmann::json empty = nlohmann::json::object();
  std::shared_ptr<const nlohmann::json> doc = document();
  auto it = doc->find(name);
  const nlohmann::json* node = it == doc->end() ? &empty : &*it;
  // node points into the document itself, so moving the shared pointer leaves it valid.
  return ScenarioSection(std::move(doc), node);
}

}  // namespace sim
