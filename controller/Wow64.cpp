/*
 * Looks up two kernel32 functions at run time, once, and wraps them. Each wrapper runs the lookup
 * first, so callers need no set-up call. An export that is not found leaves its pointer NULL,
 * which the wrappers test.
 */
#include "controller/CoreGlobals.h"

namespace {
void LookUpWow64Functions() {
  static bool done = false;
  if (done) return;
  done = true;
  HMODULE kernel32 = GetModuleHandleA("kernel32.dll");
  // Through the generic function type, which converts to any other without a warning.
  using Generic = void (*)();
  g_pfnIsWow64Process = reinterpret_cast<IsWow64ProcessFn>(
      reinterpret_cast<Generic>(GetProcAddress(kernel32, "IsWow64Process")));
  g_pfnWow64EnableWow64FsRedirection = reinterpret_cast<Wow64EnableWow64FsRedirectionFn>(
      reinterpret_cast<Generic>(GetProcAddress(kernel32, "Wow64EnableWow64FsRedirection")));
}
}  // namespace

BOOL IsWow64() {
  LookUpWow64Functions();
  BOOL wow64 = FALSE;
  // Without the export the answer is FALSE, the same as when the call itself fails.
  if (g_pfnIsWow64Process == NULL) return FALSE;
  if (!g_pfnIsWow64Process(GetCurrentProcess(), &wow64)) return FALSE;
  return wow64;
}

BOOL EnableWow64FsRedirection() {
  LookUpWow64Functions();
  // 0 means either a missing export or a failed call.
  return g_pfnWow64EnableWow64FsRedirection ? g_pfnWow64EnableWow64FsRedirection(TRUE) : 0;
}

BOOL DisableWow64FsRedirection() {
  LookUpWow64Functions();
  return g_pfnWow64EnableWow64FsRedirection ? g_pfnWow64EnableWow64FsRedirection(FALSE) : 0;
}
