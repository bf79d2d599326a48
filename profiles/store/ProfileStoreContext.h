// Where the profile INI files live. The store reads these at every call, so the settings
// folder worked out at start-up and the family index found by adapter discovery are seen as
// soon as they are set. The program binds them to its globals once, at start.
#pragma once

#include "platform/afxcore/CString.h"

struct ProfileStoreContext {
  const CString* settingsFolder = nullptr;  // with its trailing backslash
  const CString* programFolder = nullptr;   // the alternate folder
  const int* chipFamily = nullptr;          // the adapter's chip-family index, 0..8
};

void BindProfileStore(const ProfileStoreContext& context);
const ProfileStoreContext& BoundProfileStore();
