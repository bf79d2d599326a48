/*
 * Matches an element's children against an ordered rule table and reads names, namespaces and text
 * from libxml2 nodes. match makes one forward pass, using matches to pair a child with a rule and
 * a slot per rule to count occurrences. Nodes and views handed out point into the parsed tree, so
 * the document must outlive them.
 */
#include "sim/wlanprofiles/XmlSequence.h"

#include <libxml/tree.h>

#include <cstring>

namespace sim {
namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool onlySpace(const xmlChar* content) {
  if (!content) return true;
  for (const xmlChar* p = content; *p; ++p) {
    if (!isXmlSpace(static_cast<char>(*p))) return false;
  }
  return true;
}

// An xs:any slot refuses elements with no namespace as well as those in the excluded one.
bool matches(const XmlChildRule& rule, const xmlNode* child) {
  const std::string_view ns = XmlSequence::nsOf(child);
  if (!rule.name) return !ns.empty() && ns != rule.ns;
  return ns == rule.ns && XmlSequence::nameOf(child) == rule.name;
}

}  // namespace

std::string_view XmlSequence::nsOf(const _xmlNode* element) {
  if (!element->ns || !element->ns->href) return {};
  return reinterpret_cast<const char*>(element->ns->href);
}

std::string_view XmlSequence::nameOf(const _xmlNode* element) {
  return element->name ? reinterpret_cast<const char*>(element->name) : "";
}

bool XmlSequence::is(const _xmlNode* element, const char* ns, const char* name) {
  return element && element->type == XML_ELEMENT_NODE && nsOf(element) == ns &&
         nameOf(element) == name;
}

// libxml2 keeps xmlns declarations in a separate nsDef list, which is why they do not show up
// here.
bool XmlSequence::hasAttributes(const _xmlNode* element) { return element->properties != nullptr; }

// The rule index only moves forward, so a child that belongs to an earlier rule is refused. With
// rules A (1..1), B (0..1) and C (0..1), children A, C fill slots 0 and 2 and leave slot 1 empty;
// C, A fails because A's minimum is unmet.
std::optional<std::vector<std::vector<const _xmlNode*>>> XmlSequence::match(
    const _xmlNode* parent, std::span<const XmlChildRule> rules) {
  std::vector<std::vector<const _xmlNode*>> slots(rules.size());
  std::size_t at = 0;
  for (const xmlNode* child = parent->children; child; child = child->next) {
    switch (child->type) {
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
        continue;
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        if (!onlySpace(child->content)) return std::nullopt;
        continue;
      case XML_ELEMENT_NODE:
        break;
      default:
        return std::nullopt;  // entity references and the like have no place here
    }
    // Walk forward to the first rule that takes the child; every rule passed must have had
    // its minimum.
    while (at < rules.size() && !matches(rules[at], child)) {
      if (slots[at].size() < rules[at].minOccurs) return std::nullopt;
      ++at;
    }
    if (at == rules.size()) return std::nullopt;
    // The index stays on a full rule, so one repeat too many fails here even if a later rule would
    // also accept the child.
    if (slots[at].size() >= rules[at].maxOccurs) return std::nullopt;
    slots[at].push_back(child);
  }
  // Rules the children never reached, and the last one in use, still owe their minimum.
  for (; at < rules.size(); ++at) {
    if (slots[at].size() < rules[at].minOccurs) return std::nullopt;
  }
  return slots;
}

std::optional<std::string> XmlSequence::text(const _xmlNode* element) {
  std::string out;
  for (const xmlNode* child = element->children; child; child = child->next) {
    switch (child->type) {
      case XML_TEXT_NODE:
      case XML_CDATA_SECTION_NODE:
        if (child->content) out += reinterpret_cast<const char*>(child->content);
        break;
      case XML_COMMENT_NODE:
      case XML_PI_NODE:
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace sim
