// Every OID the adapter's driver answers, as one table: the OID in the form the program
// queries it (or, for set-only OIDs, the set form), the record size, and the handlers.
//
// A request is a set when the OID carries the set marker 0xFF800000; the marker overwrites
// the OID's top bits, so a set is matched on the 23 bits below it (which the table keeps
// unique among settable rows) and a query on the whole OID.
#pragma once

#include <cstdint>
#include <span>

#include "sim/driver/OidHandlers.h"

namespace sim {

inline constexpr std::uint32_t kSetMarker = 0xFF800000u;

struct OidEntry {
  std::uint32_t oid;
  const char* name;
  std::uint32_t length;  // record size in bytes
  bool wirelessOnly;     // the vendor's OIDs; a plain NIC answers the general ones only
  OidQueryFn query;      // null: not queryable
  OidSetFn set;          // null: not settable
  // Size of the set's record where it differs from the query's (a native BOOLEAN queried as
  // one byte but set as four, a key set with its bytes but queried without them); 0: length.
  std::uint32_t setLength = 0;
  // A query record the driver also answers in a shorter form (older chips read fewer fields):
  // buffers of at least this many bytes are taken and the record is cut to them; 0: length.
  std::uint32_t shortestQuery = 0;

  std::uint32_t recordSize(bool isSet) const { return isSet && setLength ? setLength : length; }
};

class OidCatalog {
 public:
  static std::span<const OidEntry> entries();
  static bool isSet(std::uint32_t oidAsSent) { return (oidAsSent & kSetMarker) == kSetMarker; }
  // The row a request goes to, or null when the driver does not know it in that direction.
  static const OidEntry* find(std::uint32_t oidAsSent);
};

}  // namespace sim
