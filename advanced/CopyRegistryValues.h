// Copies every value of one open registry key into another, in enumeration order, each with
// its name, type and data.
#pragma once

#include "platform/Platform.h"

// FALSE at the first value that cannot be written, else TRUE. Names and data are read into
// 260-byte buffers; a value too large for them is read again with buffers of its own size,
// so no value is cut or written from past what was read.
BOOL CopyRegistryValues(HKEY source, HKEY target);
