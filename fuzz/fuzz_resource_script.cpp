// A resource script as the resource compiler reads it: any bytes, with no include or image
// reader, so the parser touches no file. A refusal names its place as "file(line): "; memory
// faults, stack exhaustion and a hang in the expression or menu parsers are findings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/res/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  res::ResourceTable table;
  std::string error;
  if (!res::ParseScript(text, table, &error) && error.find("): ") == std::string::npos) __builtin_trap();
  return 0;
}
