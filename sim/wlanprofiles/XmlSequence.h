// Element-by-element reading of a schema's xs:sequence: children are matched in order against
// a table of rules (namespace, local name, minOccurs, maxOccurs), with xs:any slots for
// elements of other namespaces. Comments and processing instructions are skipped, white space
// between elements is allowed, any other text among elements is not.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _xmlNode;

namespace sim {

struct XmlChildRule {
  const char* ns;     // namespace URI; for an xs:any slot, the namespace it excludes
  const char* name;   // local name; nullptr: an xs:any slot (##other, lax)
  unsigned minOccurs;
  unsigned maxOccurs;
};

inline constexpr unsigned kUnbounded = ~0u;

class XmlSequence {
 public:
  // Matches the element children of parent against rules. On success slots[i] holds the
  // children matched by rules[i], in document order.
  static std::optional<std::vector<std::vector<const _xmlNode*>>> match(
      const _xmlNode* parent, std::span<const XmlChildRule> rules);

  // The text of an element of simple content (its text and CDATA children joined), or nullopt
  // when it has element children.
  static std::optional<std::string> text(const _xmlNode* element);

  // True when the element carries attributes (namespace declarations do not count).
  static bool hasAttributes(const _xmlNode* element);

  // The first node of a slot, or nullptr when the slot is empty.
  static const _xmlNode* first(const std::vector<const _xmlNode*>& slot) {
    return slot.empty() ? nullptr : slot.front();
  }

  // Namespace URI and local name of an element ("" when it has no namespace).
  static std::string_view nsOf(const _xmlNode* element);
  static std::string_view nameOf(const _xmlNode* element);
  static bool is(const _xmlNode* element, const char* ns, const char* name);
};

}  // namespace sim
