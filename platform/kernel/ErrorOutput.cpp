/*
 * Builds the prefixed string and hands it to sim::WriteErrorLine for output.
 */
#include "platform/kernel/ErrorOutput.h"

#include <string>

#include "sim/core/ErrorLine.h"

namespace plat {

void WriteErrorLine(std::string_view text) { sim::WriteErrorLine("skylet: " + std::string(text)); }

}  // namespace plat
