// Removing one profile from "_prof": the file is split into its sections, line by line, and
// written back without the one section.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/WinTypes.h"

// The deletion's temporary is "<file>.new.<pid>.1" beside the file.
inline constexpr const char* kDeletionTemporaryMark = ".new.";

// A section's lines with their line ends, the header first (a header is what the INI reader
// takes for one: '[' as the first non-blank). Lines before the first header form a group of
// their own.
using IniSectionLines = std::vector<std::string>;
using IniSectionList = std::vector<IniSectionLines>;

// Reads the whole open file from its start and splits it; false when its bytes cannot be read.
BOOL SplitIniSections(HANDLE file, IniSectionList& sections);
// The same split of bytes already in memory.
void SplitIniText(std::string_view text, IniSectionList& sections);
// Removes the section that the INI reader finds under that name (headers may start after
// blanks; names match trimmed and without regard to case; of duplicates the first). The file is replaced as a
// whole, so a failure part way leaves the old file. False, and nothing changed, when the file
// cannot be opened or read, or the new one cannot be written.
BOOL DeleteProfileIni(LPCSTR adapterId, LPCSTR profileName);
