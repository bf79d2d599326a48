// The element walk over one NDIS_WLAN_BSSID_EX scan record. Every read is bounded by the
// element it belongs to and by the record (its Length, its IELength and the bytes the caller
// handed over): a malformed element ends the walk, it never reads outside.
#pragma once

#include <span>

#include "controller/decoder/BssFacts.h"
#include "platform/base/WinTypes.h"

// `record` holds the record from its Length field on; bytes past the record's Length are ignored.
BssFacts WalkBssElements(std::span<const BYTE> record);
