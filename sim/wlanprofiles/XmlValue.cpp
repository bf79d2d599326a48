/*
 * Reads an element's text through XmlSequence and passes it to the schemavalue parsers. A failure
 * at either step comes back as nullopt, so callers cannot tell nested elements from a badly formed
 * value.
 */
#include "sim/wlanprofiles/XmlValue.h"

#include "sim/wlanprofiles/SchemaValues.h"
#include "sim/wlanprofiles/XmlSequence.h"

namespace sim::xmlvalue {

std::optional<std::string> text(const _xmlNode* element) { return XmlSequence::text(element); }

std::optional<bool> boolean(const _xmlNode* element) {
  const auto t = text(element);
  return t ? schemavalue::boolean(*t) : std::nullopt;
}

std::optional<long long> integer(const _xmlNode* element, long long min, long long max) {
  const auto t = text(element);
  return t ? schemavalue::integer(*t, min, max) : std::nullopt;
}

// The text is compared untrimmed, so white space around a listed value makes it fail.
std::optional<std::string> enumeration(const _xmlNode* element, std::span<const char* const> values) {
  auto t = text(element);
  if (!t || !schemavalue::oneOf(*t, values)) return std::nullopt;
  return t;
}

std::optional<std::vector<std::uint8_t>> hexBinary(const _xmlNode* element, bool allowBlanks) {
  const auto t = text(element);
  return t ? schemavalue::hexBinary(*t, allowBlanks) : std::nullopt;
}

// An element without children reads as "" and counts as empty; one with a child element has no
// text and does not.
bool empty(const _xmlNode* element) {
  const auto t = text(element);
  return t && t->find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace sim::xmlvalue
