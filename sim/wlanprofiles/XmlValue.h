// Typed values of simple-content elements (text, booleans, bounded integers, enumerations,
// hexBinary); nullopt when the element is not of that type.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct _xmlNode;

namespace sim::xmlvalue {

std::optional<std::string> text(const _xmlNode* element);
std::optional<bool> boolean(const _xmlNode* element);
std::optional<long long> integer(const _xmlNode* element, long long min, long long max);
std::optional<std::string> enumeration(const _xmlNode* element, std::span<const char* const> values);
std::optional<std::vector<std::uint8_t>> hexBinary(const _xmlNode* element, bool allowBlanks);
// An element with no element children and only white space as text.
bool empty(const _xmlNode* element);

}  // namespace sim::xmlvalue
