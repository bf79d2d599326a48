// Several profile values written as one replacement of their file: a reader, or a program
// killed half way, finds the old values or the new ones, never a mix.
#pragma once

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

// One value of a batch; key "SSID" is written as WriteProfileIni writes it (hex, with
// "SSID_inHex" = "1" after it).
struct ProfileIniWrite {
  std::string section;
  std::string key;
  std::string value;
};
BOOL WriteProfileIniBatch(LPCSTR adapterId, int kind, const std::vector<ProfileIniWrite>& writes,
                          int alternateFolder = 0);
