// Copies every value of one open registry key into another, in enumeration order, each with
// its name, type and data.
#pragma once

#include <vector>

#include "platform/Platform.h"

// A value to set beside the copied ones, in the form its caller keeps (the data must outlive
// the call).
struct RegistryValueRef {
  LPCSTR name;
  DWORD type;
  const BYTE* data;
  DWORD size;
};

// The values land in the target as one registry transaction: a reader, or a program killed half way, finds
// the target's old values or all of the copied ones, never some of each. alongside are
// values set in the same write ahead of the copied ones, each in the form its caller keeps
// (a copied value of the same name wins). FALSE, and nothing written, when a value cannot be read or the write fails, else
// TRUE. Names and data are read into 260-byte buffers; a value too large for them is read
// again with buffers of its own size, so no value is cut or written from past what was read.
BOOL CopyRegistryValues(HKEY source, HKEY target, const std::vector<RegistryValueRef>& alongside = {});
