// The kernel facility of the platform: handles and the last error, waits, synchronisation,
// threads, global and local memory, time, the process's own facts and modules, the OS
// version, security tokens, the system's message texts and file version information.
#pragma once

#include "platform/kernel/CriticalSection.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/kernel/KernelObject.h"
#include "platform/kernel/OsVersion.h"
#include "platform/kernel/Process.h"
#include "platform/kernel/Security.h"
#include "platform/kernel/SystemMessage.h"
#include "platform/kernel/Sync.h"
#include "platform/kernel/Thread.h"
#include "platform/kernel/Time.h"
#include "platform/kernel/Version.h"
#include "platform/kernel/Wait.h"
