// Readable names for the rows of a table test, so that a test line says which row it runs
// ("Table/RegQuery.Reads/unterminated_text_roomy_buffer", not ".../3").
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

// A test name holds only letters, digits and '_': each run of anything else becomes one '_'
// (none at either end); "empty" when nothing is left.
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (unsigned char c : text) {
    if (c < 0x80 && std::isalnum(c)) {
      if (gap && !name.empty()) name += '_';
      name += static_cast<char>(c);
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "empty" : name;
}

// Names each row by its number and what the row type's PrintTo says of it
// ("3_path_C_Data_error_5"); the number keeps rows apart that print alike once cleaned.
struct PrintedCaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
    return std::to_string(info.index) + "_" + CaseName(::testing::PrintToString(info.param));
  }
};

}  // namespace testsupport
