/*
 * Holds a fixed table of WMI event classes and their properties, with lookups by name. A caller
 * finds a class, then a property in it, and uses that definition to fit a supplied value with
 * coerce or to obtain one with defaultValue. The tables are constants, so returned pointers and
 * spans stay valid for the whole run.
 */
#include "sim/wmi/WmiClass.h"

#include <array>
#include <cctype>
#include <limits>

namespace sim {

namespace {

// Every event of an NDIS miniport carries the adapter's instance name and the Active flag of
// the WMI event base class; the vendor's WLAN event adds the driver's event word as it stood
// when the driver raised it.
constexpr WmiPropertyDef kNdisStatusProperties[] = {
    {"InstanceName", WmiKind::String, "", 0},
    {"Active", WmiKind::Boolean, nullptr, 1},
};
constexpr WmiPropertyDef kWlanMessageProperties[] = {
    {"InstanceName", WmiKind::String, "", 0},
    {"Active", WmiKind::Boolean, nullptr, 1},
    {"EventWord", WmiKind::UInt32, nullptr, 0},
};

// The connect and disconnect events share one property table, so an edit to it changes both
// classes.
constexpr std::array kClasses = {
    WmiClass{"MSNdis_StatusMediaConnect", kNdisStatusProperties},
    WmiClass{"MSNdis_StatusMediaDisconnect", kNdisStatusProperties},
    WmiClass{"QsWLANMessageEvent", kWlanMessageProperties},
};

}  // namespace

// Ignores case. The casts to unsigned char matter because tolower is undefined for negative char
// values other than EOF.
bool WmiNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

const WmiClass* WmiClass::find(std::string_view name) {
  for (const WmiClass& c : kClasses) {
    if (WmiNamesEqual(c.name, name)) return &c;
  }
  return nullptr;
}

std::span<const WmiClass> WmiClass::all() { return kClasses; }

const WmiPropertyDef* WmiClass::property(std::string_view name) const {
  for (const WmiPropertyDef& p : properties) {
    if (WmiNamesEqual(p.name, name)) return &p;
  }
  return nullptr;
}

// Converts only between the two integer kinds, and only when the number survives; any other
// mismatch gives a default-constructed WmiValue. For SInt32, an unsigned 2147483647 passes and
// 2147483648 does not; for UInt32, -1 is refused.
WmiValue WmiClass::coerce(const WmiPropertyDef& def, const WmiValue& v) {
  switch (def.kind) {
    case WmiKind::String:
      if (auto* s = std::get_if<std::string>(&v)) return *s;
      return {};
    case WmiKind::Boolean:
      if (auto* b = std::get_if<bool>(&v)) return *b;
      return {};
    case WmiKind::SInt32:
      if (auto* i = std::get_if<std::int32_t>(&v)) return *i;
      if (auto* u = std::get_if<std::uint32_t>(&v)) {
        if (*u <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
          return static_cast<std::int32_t>(*u);
        }
      }
      return {};
    case WmiKind::UInt32:
      if (auto* u = std::get_if<std::uint32_t>(&v)) return *u;
      if (auto* i = std::get_if<std::int32_t>(&v)) {
        if (*i >= 0) return static_cast<std::uint32_t>(*i);
      }
      return {};
  }
  return {};
}

// Text defaults come from defaultText, with null read as an empty string; the other kinds use
// defaultNumber, so the 1 given for Active becomes true.
WmiValue WmiClass::defaultValue(const WmiPropertyDef& def) {
  switch (def.kind) {
    case WmiKind::String:
      return std::string(def.defaultText ? def.defaultText : "");
    case WmiKind::Boolean:
      return def.defaultNumber != 0;
    case WmiKind::SInt32:
      return static_cast<std::int32_t>(def.defaultNumber);
    case WmiKind::UInt32:
      return def.defaultNumber;
  }
  return {};
}

}  // namespace sim
