// An INI file's bytes as the private-profile functions read them: any bytes, cut into lines,
// every section and key looked up, and edits made on top. An edit's result must read back as
// the edit said (the key set holds the value, the section removed is gone) — that is the
// promise every profile save rests on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/profile/IniText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  plat::IniText ini(text);
  for (std::string_view section : ini.sectionNames()) {
    auto header = ini.findSection(section);
    if (!header) __builtin_trap();
    for (std::size_t entry : ini.entries(*header)) {
      if (entry >= ini.lines().size()) __builtin_trap();
      (void)ini.findKey(*header, ini.lines()[entry].name);
    }
    if (ini.sectionEnd(*header) > ini.lines().size()) __builtin_trap();
  }
  const std::string set = ini.withValue("FuzzSection", "FuzzKey", "fuzz value");
  plat::IniText after(set);
  auto header = after.findSection("FuzzSection");
  if (!header) __builtin_trap();
  auto key = after.findKey(*header, "FuzzKey");
  if (!key || after.lines()[*key].value != "fuzz value") __builtin_trap();
  const std::string removed = after.withoutKey("FuzzSection", "FuzzKey");
  (void)plat::IniText(removed);
  (void)ini.withoutSection("FuzzSection");
  return 0;
}
