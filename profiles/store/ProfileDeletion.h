// Removing one profile from "_prof": the file is split into its sections, line by line, and
// written back without the one section.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

// A section's lines with their line ends, the header first. Lines before the first header
// form a group of their own.
using IniSectionLines = std::vector<std::string>;
using IniSectionList = std::vector<IniSectionLines>;

// Reads the whole open file from its start and splits it; false when its bytes cannot be read.
BOOL SplitIniSections(HANDLE file, IniSectionList& sections);
// The same split of bytes already in memory.
void SplitIniText(std::string_view text, IniSectionList& sections);
// Removes the section whose header is exactly "[" + name + "]". The file is replaced as a
// whole, so a failure part way leaves the old file. False, and nothing changed, when the file
// cannot be opened or read, or the new one cannot be written.
BOOL DeleteProfileIni(LPCSTR adapterId, LPCSTR profileName);
