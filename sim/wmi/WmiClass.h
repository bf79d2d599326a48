// The event classes the adapter's WMI provider publishes in its namespace, as data: each
// class with its properties, their kinds and the values an event carries when the raiser
// does not say.
#pragma once

#include <span>
#include <string_view>

#include "sim/wmi/WmiValue.h"

namespace sim {

enum class WmiKind { String, Boolean, SInt32, UInt32 };

struct WmiPropertyDef {
  const char* name;
  WmiKind kind;
  // Used when an event leaves the property out.
  const char* defaultText;
  std::uint32_t defaultNumber;
};

struct WmiClass {
  const char* name;
  std::span<const WmiPropertyDef> properties;

  // The class of that name (compared without case), or null.
  static const WmiClass* find(std::string_view name);
  static std::span<const WmiClass> all();

  const WmiPropertyDef* property(std::string_view name) const;
  // The value v as this property's kind: integers of either sign convert when they fit;
  // anything else is refused (monostate).
  static WmiValue coerce(const WmiPropertyDef& def, const WmiValue& v);
  static WmiValue defaultValue(const WmiPropertyDef& def);
};

// Names without case, the way WMI compares class and property names.
bool WmiNamesEqual(std::string_view a, std::string_view b);

}  // namespace sim
