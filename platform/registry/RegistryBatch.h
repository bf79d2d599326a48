// Beyond the platform's own registry calls: several values of one key set as one write, so a
// reader (or a program killed half way) sees all of them or none. With REG_BATCH_ONLY_MISSING
// a value the key already has keeps its data (completing a set a crash left partial). The
// rights and errors are RegSetValueExA's; on any error nothing is written.
#pragma once

#include "platform/registry/Registry.h"

struct REG_BATCH_VALUE {
  LPCSTR name;
  DWORD type;
  const BYTE* data;
  DWORD size;
};
#define REG_BATCH_ONLY_MISSING 0x1u
LSTATUS RegSetValuesBatchA(HKEY key, const REG_BATCH_VALUE* values, DWORD count, DWORD flags);
