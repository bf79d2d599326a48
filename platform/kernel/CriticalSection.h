// Critical sections: recursive locks of one process. Blocking goes through the machine clock,
// so a thread waiting for a section held by a thread that sleeps on the virtual clock does
// not stop time.
#pragma once

#include "platform/base/WinTypes.h"

// The layout is ours: the program never looks inside. The state is guarded by the clock.
struct CRITICAL_SECTION {
  DWORD owner;      // thread id, 0 when free
  LONG recursion;
  DWORD initialised;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
using PCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
