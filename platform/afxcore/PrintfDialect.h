// The platform's printf dialect translated to the host's: the program was written where
// long is 32 bits, "%I64d" is a 64-bit integer and "%hs"/"%S" name the other character width.
#pragma once

#include <string>

namespace afx {

// Rewrites a format so that the host's vsnprintf reads the same arguments the platform's
// would: "l" on an integer conversion is dropped (LONG and DWORD are 32 bits here), "I64" becomes
// "ll", "I32" is dropped, "I" becomes "z", "h" on s/c is dropped, "S"/"C" become "ls"/"lc".
std::string TranslatePrintfFormat(const char* format);

}  // namespace afx
