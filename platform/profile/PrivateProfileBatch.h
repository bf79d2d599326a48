// Beyond the platform's own private-profile calls: several writes to one file that land as
// one replacement of it, so a reader (or a program killed half way) sees all of them or none.
// Each write is WritePrivateProfileStringA's: a NULL key removes the section, a NULL value the
// key. Applied in order; a NULL section is ERROR_INVALID_PARAMETER and writes nothing.
#pragma once

#include "platform/base/WinTypes.h"

struct PRIVATE_PROFILE_WRITE {
  LPCSTR section;
  LPCSTR key;
  LPCSTR value;
};
BOOL WritePrivateProfileBatchA(const PRIVATE_PROFILE_WRITE* writes, DWORD count,
                               LPCSTR lpFileName);
