// A line for the user on stderr, escaped and cut to one printable line (sim/core/ErrorLine.h):
// the program's way to say what it cannot do.
#pragma once

#include <string_view>

namespace plat {

// Writes "skylet: " and the text as one printable line.
void WriteErrorLine(std::string_view text);

}  // namespace plat
