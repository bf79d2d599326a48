// The one way a line reaches stderr: one printable line, whatever the text carries.
//
// Messages name files, scenario members and values that come from outside (a scenario, the
// environment, a damaged store). Written raw, such a text could break the line, drive the
// terminal with control sequences (0x1B, or 0x9B alone) or fill it with megabytes; so every
// line goes through here and is escaped and cut.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

// So many bytes of a message are kept; the rest is cut, and the cut is said.
inline constexpr std::size_t kLongestErrorLine = 1024;

// The text as one printable line: well-formed UTF-8 stays, except control characters (C0,
// DEL, C1) and the direction overrides, which become \xNN or \u{NNNN}; each byte that is not
// well-formed UTF-8 becomes \xNN. Longer than kLongestErrorLine bytes, it is cut at a
// character and ends with "... (N bytes cut)".
std::string PrintableLine(std::string_view text);
// Writes PrintableLine(text) and a newline to stderr in one write.
void WriteErrorLine(std::string_view text);

}  // namespace sim
