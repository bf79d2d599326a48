// The scenario format as data: every member the machine reads, with its kind and range, and
// every timeline event with its members. A scenario file is checked against it once, when it
// is loaded, so the parts of the machine never meet a value of the wrong type or out of range;
// a problem is told as one line naming the member path and what was expected
// ("world.networks[2].channel: expected an integer 1-196, got \"six\"").
//
// Text is parsed with a bound on nesting, checked before the parser sees it: the format's
// deepest member lies seven levels down, and a document nested thousands of levels deep would
// otherwise exhaust the stack of every recursive walk over it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sim {

class ScenarioSchema {
 public:
  // Objects and arrays nested deeper than this are refused before parsing.
  static constexpr int kMaxDepth = 16;

  // Parses scenario text into out; on failure a one-line reason (without the file name).
  static bool parse(std::string_view text, nlohmann::json& out, std::string* error);
  // Checks a parsed document; nullopt when it fits the format, else "path: what was expected".
  static std::optional<std::string> check(const nlohmann::json& doc);
  // Checks that the names one part gives another lead somewhere (a timeline event's "ap" and
  // "device", the adapter's and the interfaces' "device"), on the whole document after the
  // default parts were added; a checked document is assumed.
  static std::optional<std::string> checkReferences(const nlohmann::json& doc);

  // An integer as the format writes it: a JSON integer within 64 bits, and with textToo also
  // its decimal or "0x" hexadecimal text (a leading zero is not octal: "010" in a data sheet's
  // table is ten). nullopt for anything else, fractions included.
  static std::optional<std::int64_t> integer(const nlohmann::json& value, bool textToo);
};

}  // namespace sim
